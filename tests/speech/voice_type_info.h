// The type information of the speech engine's voice as the tests' stand-ins
// for it publish it from GetTypeInfo.
#pragma once

#include "automation/automation_api.h"
#include "speech/voice_interface.h"

// The voice's members as CreateVoiceTypeInfo describes them; on Windows the
// interface inside the class that the system builds around them.
HRESULT CreateStandInTypeInfo(ITypeInfo** info);
