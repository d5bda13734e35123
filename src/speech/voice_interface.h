// The speech engine's voice object as the program reaches it: its class
// identifier and its members with their dispatch identifiers. The speech
// voice, the Linux engine and its registration, and the tests' stand-ins all
// describe the voice from here, so they cannot drift apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/automation_api.h"

// The class identifier of the voice automation object, in registry format.
inline constexpr std::string_view kSpVoiceClassId = "{96749377-3391-11D2-9EE3-00C04F797396}";

enum : DISPID {
  kDispidVolume = 1,
  kDispidRate,
  kDispidPause,
  kDispidResume,
  kDispidSpeak,
};

// Speak's flags; the engine ignores the other bits.
// Returns at once while the text is spoken in the background.
inline constexpr LONG kSpeakAsync = 1;
// Drops everything queued, and the speech in progress, before this text.
inline constexpr LONG kSpeakPurgeBeforeSpeak = 2;

struct VoiceMember {
  DISPID id;
  const char16_t* name;  // the published name
};

// In the order of the voice's interface.
inline constexpr VoiceMember kVoiceMembers[] = {
    {kDispidVolume, u"Volume"}, {kDispidRate, u"Rate"},   {kDispidPause, u"Pause"},
    {kDispidResume, u"Resume"}, {kDispidSpeak, u"Speak"},
};

// kSpVoiceClassId as a CLSID.
HRESULT GetSpVoiceClassId(CLSID* clsid);

// A member's published name, or nothing for an identifier the voice lacks.
std::optional<std::string> VoiceMemberName(DISPID member);

// Type information with one entry per member and kind of access: Volume and
// Rate as properties to read and write, Pause and Resume as methods without
// parameters, Speak as a method with Text and Flags (Flags may be left out).
// Built with CreateDispTypeInfo, and handed back as it returns it.
HRESULT CreateVoiceTypeInfo(ITypeInfo** info);
