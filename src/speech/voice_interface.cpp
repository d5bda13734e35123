#include "speech/voice_interface.h"

#include <iterator>

namespace {

// METHODDATA names are writable pointers in the system's header, though
// nothing writes through them.
OLECHAR* Ole(const char16_t* text) {
  return const_cast<OLECHAR*>(reinterpret_cast<const OLECHAR*>(text));
}

const VoiceMember* FindVoiceMember(DISPID member) {
  for (const VoiceMember& entry : kVoiceMembers) {
    if (entry.id == member) {
      return &entry;
    }
  }
  return nullptr;
}

// The name of a member the voice has, for its type information.
OLECHAR* MemberName(DISPID member) {
  return Ole(FindVoiceMember(member)->name);
}

}  // namespace

HRESULT GetSpVoiceClassId(CLSID* clsid) {
  // The identifier is ASCII, so each character widens as it stands.
  OLECHAR text[kSpVoiceClassId.size() + 1] = {};
  for (std::size_t i = 0; i < kSpVoiceClassId.size(); ++i) {
    text[i] = static_cast<OLECHAR>(kSpVoiceClassId[i]);
  }
  return CLSIDFromString(text, clsid);
}

std::optional<std::string> VoiceMemberName(DISPID member) {
  const VoiceMember* found = FindVoiceMember(member);
  if (found == nullptr) {
    return std::nullopt;
  }
  // The published names are ASCII.
  std::string name;
  for (const char16_t* c = found->name; *c != 0; ++c) {
    name += static_cast<char>(*c);
  }
  return name;
}

HRESULT CreateVoiceTypeInfo(ITypeInfo** info) {
  static PARAMDATA volume_value[] = {{Ole(u"Volume"), VT_I4}};
  static PARAMDATA rate_value[] = {{Ole(u"Rate"), VT_I4}};
  static PARAMDATA speak_parameters[] = {{Ole(u"Text"), VT_BSTR}, {Ole(u"Flags"), VT_I4}};
  // The slots count on from IDispatch's seven: each member's place in the
  // vtable of an interface derived from IDispatch.
  static METHODDATA members[] = {
      {MemberName(kDispidVolume), nullptr, kDispidVolume, 7, CC_STDCALL, 0, DISPATCH_PROPERTYGET,
       VT_I4},
      {MemberName(kDispidVolume), volume_value, kDispidVolume, 8, CC_STDCALL, 1,
       DISPATCH_PROPERTYPUT, VT_EMPTY},
      {MemberName(kDispidRate), nullptr, kDispidRate, 9, CC_STDCALL, 0, DISPATCH_PROPERTYGET,
       VT_I4},
      {MemberName(kDispidRate), rate_value, kDispidRate, 10, CC_STDCALL, 1, DISPATCH_PROPERTYPUT,
       VT_EMPTY},
      {MemberName(kDispidPause), nullptr, kDispidPause, 11, CC_STDCALL, 0, DISPATCH_METHOD,
       VT_EMPTY},
      {MemberName(kDispidResume), nullptr, kDispidResume, 12, CC_STDCALL, 0, DISPATCH_METHOD,
       VT_EMPTY},
      // Flags is optional (0 when left out); both parameters are declared.
      {MemberName(kDispidSpeak), speak_parameters, kDispidSpeak, 13, CC_STDCALL, 2, DISPATCH_METHOD,
       VT_I4},
  };
  static INTERFACEDATA data{members, static_cast<UINT>(std::size(members))};
  return CreateDispTypeInfo(&data, LOCALE_USER_DEFAULT, info);
}
