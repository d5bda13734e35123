// Names a control for screen readers where the system's own description of
// it has none: the trackbars and the edit box, which no label before them
// names. The name is an annotation of the control's client object, given to
// the system's accessibility property service. That service is reached
// through COM, so the program imports nothing more for it; it needs the
// thread's apartment, which start-up joins before the window opens. Where
// the service cannot be had, the control goes unnamed and works as before.
#pragma once

#include <string>

#include "windows_automation.h"

void AnnotateAccessibleName(HWND control, const std::wstring& name);
