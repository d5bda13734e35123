// The automation API on Windows: the system's own COM and OLE Automation
// headers, reached by the portable core through automation/automation_api.h.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
