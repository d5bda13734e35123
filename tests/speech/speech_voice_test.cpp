/*
 * Tests SpeechVoice against the recording voice, which each fixture registers under the speech
 * voice's class identifier so that Create instantiates it. The fixture members are built in
 * declaration order: apartment, log, registration, then voice, so teardown releases the voice
 * first, then revokes the class and leaves the apartment. Each test drives SpeechVoice operations
 * and reads back the calls and the object and reference counts collected in the log. The last
 * tests use ComObject directly, showing that calls that do not match the members' type information
 * never reach the object and how Instantiate keeps or replaces what it holds.
 */
#include "speech/speech_voice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "automation/automation_api.h"
#include "recording_voice.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The program's thread joins its apartment before the voice exists.
struct Apartment {
  Apartment() { CoInitialize(nullptr); }
  ~Apartment() { CoUninitialize(); }
};

class SpeechVoiceTest : public ::testing::Test {
 protected:
  Apartment apartment_;
  RecordingLog log_;
  RecordingVoiceClass voice_class_{log_};
  // Built after the registration, so it is destroyed before the class is revoked and before the
  // log it writes to goes away.
  std::unique_ptr<SpeechVoice> voice_ = std::make_unique<SpeechVoice>();

  // Without the registration, Create would not reach the recording voice and every later
  // expectation would be meaningless.
  void SetUp() override { ASSERT_TRUE(voice_class_.registered()); }
};

// Numbers are 0 and text is empty for the unused kind, matching what Record writes, so defaulted
// operator== can compare them.
RecordedArgument I4(long value) {
  return {VT_I4, value, {}};
}
RecordedArgument Text(std::u16string text) {
  return {VT_BSTR, 0, std::move(text)};
}

struct OperationCase {
  const char* name;
  std::function<void(SpeechVoice&)> operation;
  DISPID member;
  WORD flags;
  std::vector<RecordedArgument> arguments;  // as they arrive: last first
  std::vector<DISPID> named_arguments;
};

// A property put sends its value as the only positional argument and DISPID_PROPERTYPUT as the
// named one. Speak's two arguments arrive reversed: the flag value 1 first, then the text.
TEST_F(SpeechVoiceTest, EachOperationSendsItsMemberFlagsAndArguments) {
  const OperationCase cases[] = {
      {"GetVolume",
       [](SpeechVoice& v) { v.GetVolume(); },
       kDispidVolume,
       DISPATCH_PROPERTYGET,
       {},
       {}},
      {"SetVolume",
       [](SpeechVoice& v) { v.SetVolume(42); },
       kDispidVolume,
       DISPATCH_PROPERTYPUT,
       {I4(42)},
       {DISPID_PROPERTYPUT}},
      {"GetRate", [](SpeechVoice& v) { v.GetRate(); }, kDispidRate, DISPATCH_PROPERTYGET, {}, {}},
      {"SetRate",
       [](SpeechVoice& v) { v.SetRate(-7); },
       kDispidRate,
       DISPATCH_PROPERTYPUT,
       {I4(-7)},
       {DISPID_PROPERTYPUT}},
      {"Pause", [](SpeechVoice& v) { v.Pause(); }, kDispidPause, DISPATCH_METHOD, {}, {}},
      {"Resume", [](SpeechVoice& v) { v.Resume(); }, kDispidResume, DISPATCH_METHOD, {}, {}},
      {"Speak",
       [](SpeechVoice& v) { v.Speak("读这一句。", 1); },
       kDispidSpeak,
       DISPATCH_METHOD,
       {I4(1), Text(u"读这一句。")},
       {}},
  };
  ASSERT_TRUE(voice_->Create());
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so that calls[0] is the call this operation made.
    log_.calls.clear();
    c.operation(*voice_);
    ASSERT_EQ(log_.calls.size(), 1u);
    const RecordedCall& call = log_.calls[0];
    EXPECT_EQ(call.member, c.member);
    EXPECT_EQ(call.flags, c.flags);
    // Every call is expected to carry the user's default locale.
    EXPECT_EQ(call.locale, GetUserDefaultLCID());
    EXPECT_EQ(call.arguments, c.arguments);
    EXPECT_EQ(call.named_arguments, c.named_arguments);
    // The dispatch interface and type information of the call are gone.
    EXPECT_EQ(log_.references, 1);
  }
}

// Each answer is checked through all three results. -3.7 gives -3, not -4; 99.99 gives 99;
// VARIANT_TRUE gives -1; " 42.5 " is parsed despite its spaces to 42; ±1e12 clamp to the int32
// limits; NaN and non-numeric text give 0.
TEST_F(SpeechVoiceTest, NumericResultsAreTruncatedTowardZero) {
  struct Case {
    const char* name;
    VARIANT answer;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"whole number", MakeI4(73), 73},
      {"negative fraction", MakeR8(-3.7), -3},
      {"just below a whole number", MakeR8(99.99), 99},
      {"empty", VARIANT{}, 0},
      {"true", MakeBool(true), -1},
      {"numeric text", MakeText(u" 42.5 "), 42},
      {"text that is no number", MakeText(u"loud"), 0},
      {"beyond the 32-bit range", MakeR8(1e12), std::numeric_limits<std::int32_t>::max()},
      {"below the 32-bit range", MakeR8(-1e12), std::numeric_limits<std::int32_t>::min()},
      {"not a number", MakeR8(std::nan("")), 0},
  };
  ASSERT_TRUE(voice_->Create());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetAnswer duplicates strings, so the case's own VARIANT still owns its text afterward.
    log_.AnswerVolume(c.answer);
    log_.AnswerRate(c.answer);
    log_.AnswerSpeak(c.answer);
    EXPECT_EQ(voice_->GetVolume(), c.expected);
    EXPECT_EQ(voice_->GetRate(), c.expected);
    EXPECT_EQ(voice_->Speak("一", 1), c.expected);
    // Frees the string a MakeText case allocated; the log keeps its own copies until they are
    // replaced.
    VARIANT answer = c.answer;
    VariantClear(&answer);
  }
}

// The second Create fails and leaves the first object in place, so one object was created and it
// is still alive.
TEST_F(SpeechVoiceTest, CreateTwiceKeepsTheFirstVoice) {
  EXPECT_TRUE(voice_->Create());
  EXPECT_FALSE(voice_->Create());
  EXPECT_EQ(log_.objects_created, 1);
  EXPECT_EQ(log_.objects_alive, 1);
}

// Every operation of a voice that holds no engine object.
void ExpectInert(SpeechVoice& voice, const RecordingLog& log) {
  // Without an engine object, reads give 0, writes fail, Pause and Resume do nothing, and Speak
  // gives -1, unlike the 0 a failing call gives; nothing reaches the log.
  EXPECT_EQ(voice.GetVolume(), 0);
  EXPECT_EQ(voice.GetRate(), 0);
  EXPECT_FALSE(voice.SetVolume(50));
  EXPECT_FALSE(voice.SetRate(3));
  voice.Pause();
  voice.Resume();
  EXPECT_EQ(voice.Speak("你好", 1), -1);
  EXPECT_THAT(log.calls, IsEmpty());
}

TEST_F(SpeechVoiceTest, BeforeCreateNothingReachesTheEngine) {
  ExpectInert(*voice_, log_);
  EXPECT_EQ(log_.objects_created, 0);
}

TEST_F(SpeechVoiceTest, RefusedCreateLeavesTheVoiceEmpty) {
  // The factory refuses, so Create fails and the voice behaves as if Create had never been called.
  log_.create_result = E_OUTOFMEMORY;
  EXPECT_FALSE(voice_->Create());
  ExpectInert(*voice_, log_);
}

#ifndef _WIN32
// Wine provides a voice class of its own, so only here is it truly absent.
TEST(SpeechVoiceWithoutEngine, CreateFailsWhenTheClassIsNotRegistered) {
  Apartment apartment;
  RecordingLog log;
  SpeechVoice voice;
  // No class is registered here, so Create finds nothing to instantiate.
  EXPECT_FALSE(voice.Create());
  ExpectInert(voice, log);
}
#endif

// UTF-8 becomes UTF-16 at full length. The embedded null case is 7 bytes (3 + 1 + 3) and 3 UTF-16
// units; a lone 0xFF and the truncated 0xE4 0xBD each become one U+FFFD; 😀 and 𠀀 become surrogate
// pairs.
TEST_F(SpeechVoiceTest, SpeakHandsOverTheTextExactly) {
  struct Case {
    const char* name;
    std::string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"outside GBK", "😀 Ünïcødé ㊣ 𠀀", u"😀 Ünïcødé ㊣ 𠀀"},
      {"embedded U+0000", std::string("前\0后", 7), std::u16string(u"前\0后", 3)},
      {"invalid UTF-8",
       "a\xFF"
       "b\xE4\xBD",
       u"a\uFFFDb\uFFFD"},
      {"line breaks", "第一行\r\n第二行\n", u"第一行\r\n第二行\n"},
  };
  ASSERT_TRUE(voice_->Create());
  // Speak returns the answer, so 5 shows each call went through.
  log_.AnswerSpeak(MakeI4(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.calls.clear();
    EXPECT_EQ(voice_->Speak(c.text, 1), 5);
    ASSERT_EQ(log_.calls.size(), 1u);
    EXPECT_THAT(log_.calls[0].arguments, ElementsAre(I4(1), Text(c.expected)));
  }
}

// A failed Invoke makes SetVolume false, GetVolume 0 and Speak 0, yet the object keeps exactly one
// reference. Once invoke_result is reset, the same object answers 80.
TEST_F(SpeechVoiceTest, AFailingCallLeavesTheObjectHeld) {
  ASSERT_TRUE(voice_->Create());
  log_.AnswerVolume(MakeI4(80));
  log_.invoke_result = E_FAIL;
  EXPECT_FALSE(voice_->SetVolume(10));
  EXPECT_EQ(voice_->GetVolume(), 0);
  EXPECT_EQ(voice_->Speak("你好", 1), 0);
  EXPECT_EQ(log_.objects_alive, 1);
  EXPECT_EQ(log_.references, 1);

  log_.invoke_result = S_OK;
  EXPECT_TRUE(voice_->SetVolume(10));
  EXPECT_EQ(voice_->GetVolume(), 80);
}

TEST_F(SpeechVoiceTest, DestructionReleasesTheEngineObject) {
  ASSERT_TRUE(voice_->Create());
  voice_->Speak("你好", 1);
  // Destroying the voice is expected to release its only reference, leaving no object and no
  // reference.
  voice_.reset();
  EXPECT_EQ(log_.objects_alive, 0);
  EXPECT_EQ(log_.references, 0);
}

// Calls that do not fit the member as its type information declares it
// never reach the object.
TEST_F(SpeechVoiceTest, CallsThatDoNotFitTheMemberAreNotInvoked) {
  struct Case {
    const char* name;
    std::function<bool(ComObject&)> call;
  };
  const Case cases[] = {
      {"unknown member", [](ComObject& o) { return o.GetNumber("Pitch") != 0; }},
      {"method read as a property", [](ComObject& o) { return o.GetNumber("Pause") != 0; }},
      {"method written as a property", [](ComObject& o) { return o.PutProperty("Speak", 1); }},
      {"property called as a method",
       [](ComObject& o) {
         o.Call("Volume");
         return false;
       }},
      {"more arguments than declared",
       [](ComObject& o) {
         // Speak declares two parameters, so three are refused before Invoke.
         return o.CallNumber("Speak", {"一", 1, 2}) != 0;
       }},
      {"arguments to a method that takes none",
       [](ComObject& o) { return o.CallNumber("Pause", {1}) != 0; }},
  };
  // An answer is set, so any read that got through would return 9 rather than 0.
  log_.AnswerVolume(MakeI4(9));
  ComObject object;
  ASSERT_TRUE(object.Instantiate("{96749377-3391-11D2-9EE3-00C04F797396}"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.call(object));
  }
  EXPECT_THAT(log_.calls, IsEmpty());
  EXPECT_TRUE(object.HasObject());

  SCOPED_TRACE("an object without type information");
  // GetTypeInfoCount now reports 0 and GetIDsOfNames is not implemented, so Volume cannot be
  // resolved for reading or writing.
  log_.offers_type_info = false;
  EXPECT_EQ(object.GetNumber("Volume"), 0);
  EXPECT_FALSE(object.PutProperty("Volume", 1));
  EXPECT_THAT(log_.calls, IsEmpty());
}

TEST_F(SpeechVoiceTest, InstantiateKeepsTheHolderOnFailure) {
  ComObject object;
  // Neither a malformed string nor an unregistered identifier leaves an object behind.
  EXPECT_FALSE(object.Instantiate("not a class identifier"));
  EXPECT_FALSE(object.Instantiate("{00000000-0000-0000-0000-000000000001}"));
  EXPECT_FALSE(object.HasObject());

  ASSERT_TRUE(object.Instantiate("{96749377-3391-11D2-9EE3-00C04F797396}"));
  // A failure after a success keeps the object already held.
  EXPECT_FALSE(object.Instantiate("{00000000-0000-0000-0000-000000000001}"));
  EXPECT_TRUE(object.HasObject());

  // A second instance replaces the first, which is released.
  ASSERT_TRUE(object.Instantiate("{96749377-3391-11D2-9EE3-00C04F797396}"));
  // Two objects created but one alive shows the first was released when replaced.
  EXPECT_EQ(log_.objects_created, 2);
  EXPECT_EQ(log_.objects_alive, 1);
  object.Reset();
  EXPECT_FALSE(object.HasObject());
  EXPECT_EQ(log_.objects_alive, 0);
}

}  // namespace
