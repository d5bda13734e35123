/*
 * Hooks a RecordingLog so that each creation, call and final release of the recorded voice becomes
 * a line in the shared call log, then registers a RecordingVoiceClass over that recording.
 * Registration seeds the Volume and Rate answers from the public fields. Each put replaces the
 * matching answer, so a later get reads back what was written. The release line records whether
 * the thread still had a COM apartment when the last reference went.
 */
#include "logged_voice.h"

#include <string>

#include "text/utf.h"

namespace {

// Whether the calling thread is still in a COM apartment: joining again
// then only nests.
bool ApartmentOpen() {
  // CoInitialize returns S_FALSE when the thread is already in an apartment. Either success is
  // undone by one CoUninitialize, so the probe leaves the apartment as it found it.
  const HRESULT hr = CoInitialize(nullptr);
  if (SUCCEEDED(hr)) {
    CoUninitialize();
  }
  return hr == S_FALSE;
}

}  // namespace

LoggedVoiceClass::LoggedVoiceClass(CallLog& call_log) : log(call_log) {
  recording_.on_created = [this] { log.push_back("create SpVoice"); };
  recording_.on_call = [this](const RecordedCall& call) { Describe(call); };
  recording_.on_destroyed = [this] {
    log.push_back(ApartmentOpen() ? "release SpVoice (apartment open)"
                                  : "release SpVoice (apartment closed)");
  };
}

bool LoggedVoiceClass::Register() {
  return RegisterAnswering(S_OK);
}

bool LoggedVoiceClass::RegisterRefusing() {
  return RegisterAnswering(REGDB_E_CLASSNOTREG);
}

bool LoggedVoiceClass::RegisterAnswering(HRESULT create_result) {
  // The answers are set before the registration exists, so the first object created already
  // reports the seeded volume and rate.
  recording_.create_result = create_result;
  recording_.AnswerVolume(MakeI4(volume));
  recording_.AnswerRate(MakeI4(rate));
  registration_.emplace(recording_);
  // A failed registration is dropped, so registration_ ends up empty, as after Revoke.
  if (!registration_->registered()) {
    registration_.reset();
    return false;
  }
  return true;
}

void LoggedVoiceClass::Describe(const RecordedCall& call) {
  const std::string name = VoiceMemberName(call.member).value_or("?");
  const auto& arguments = call.arguments;  // last first
  if (call.flags == DISPATCH_PROPERTYGET) {
    log.push_back("get " + name);
  } else if (call.flags == DISPATCH_PROPERTYPUT) {
    // A put must carry exactly one VT_I4 argument; anything else is logged as bad and leaves the
    // answers unchanged.
    if (arguments.size() != 1 || arguments[0].type != VT_I4) {
      log.push_back("put " + name + " with a bad argument");
      return;
    }
    log.push_back("put " + name + " " + std::to_string(arguments[0].number));
    // The engine reads back what was written.
    const VARIANT written = MakeI4(arguments[0].number);
    // Every put whose member is not Volume updates the Rate answer.
    call.member == kDispidVolume ? recording_.AnswerVolume(written)
                                 : recording_.AnswerRate(written);
  } else if (call.member == kDispidSpeak) {
    // Because arguments arrive last first, index 1 holds the text and index 0 holds the flags.
    if (arguments.size() != 2 || arguments[1].type != VT_BSTR || arguments[0].type != VT_I4) {
      log.push_back("Speak with bad arguments");
      return;
    }
    // Text that cannot be narrowed is logged as <bad text> instead of ending the description.
    log.push_back("Speak " + NarrowUtf16(arguments[1].text).value_or("<bad text>") + " " +
                  std::to_string(arguments[0].number));
  } else {
    // Any other call logs only its member name, or "?" when VoiceMemberName knows no name for the
    // member.
    log.push_back(name);
  }
}
