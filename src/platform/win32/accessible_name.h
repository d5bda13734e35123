// What screen readers are told about a control beyond what the system's own
// description of it says: the name of a control no label before it names
// (the trackbars and the edit box), and the value a slider's position
// stands for. Both are annotations of the control's client object, given to
// the system's accessibility property service. That service is reached
// through COM, so the program imports nothing more for it; it needs the
// thread's apartment, which start-up joins before the window opens. Where
// the service cannot be had, the control goes without and works as before.
#pragma once

#include <cstdint>
#include <string>

#include "windows_automation.h"

void AnnotateAccessibleName(HWND control, const std::wstring& name);
// The value is read when asked for: the trackbar's position plus offset.
void AnnotateSliderValue(HWND slider, std::int32_t value_offset);
