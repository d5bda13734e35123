// VARIANTs built for tests: arguments to pass and answers to give.
#pragma once

#include <string>

#include "automation/automation_api.h"

VARIANT MakeI4(long value);
VARIANT MakeR8(double value);
VARIANT MakeBool(bool value);
VARIANT MakeText(const std::u16string& text);  // the caller clears it
