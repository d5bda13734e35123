// The automation API (COM and OLE Automation) as the portable core is
// written against it: on Windows the system's own headers, on Linux our own
// runtime, which keeps the published names and meanings. Core files include
// this header and never one of the two behind it. Beside it in automation/:
// unknown_object.h, IUnknown for the objects we implement ourselves.
#pragma once

#ifdef _WIN32
#include "windows_automation.h"
#else
#include "automation_runtime.h"
#endif
