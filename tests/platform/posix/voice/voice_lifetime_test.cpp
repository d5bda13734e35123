// Starting, stopping and running without a sound card.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "voice_factory.h"
#include "voice_test_support.h"

namespace {

using namespace voice_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::u16string LongText() {
  std::u16string text;
  for (int i = 0; i < 200; ++i) {
    text += u"这是一段很长的文字，用来测试语音引擎。";
  }
  return text;
}

// Whether the sink is handed speech within a few seconds: a new voice's
// thread loads espeak-ng before it speaks.
bool SpeechBegins(const CaptureSink& sink) {
  const auto deadline = Clock::now() + 5s;
  while (sink.SpeechCount() == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  return sink.SpeechCount() > 0;
}

TEST(VoiceLifetimeTest, ReleasingWhileSpeakingOrPausedReturnsPromptly) {
  for (const bool paused : {false, true}) {
    auto sink = std::make_shared<CaptureSink>(Pace::kRealTime);
    DispatchPtr voice = CreateVoice(sink);
    ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(LongText()), MakeI4(1)}),
              S_OK);
    ASSERT_TRUE(SpeechBegins(*sink));
    if (paused) {
      ASSERT_EQ(CallByName(voice.get(), u"Pause", INVOKE_FUNC, {}), S_OK);
    }
    const auto start = Clock::now();
    voice.reset();
    // The aim is 100 ms; this bound only catches a hang.
    EXPECT_LT(Clock::now() - start, 1s) << (paused ? "paused" : "speaking");
    const std::size_t after = sink->SpeechCount();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink->SpeechCount(), after) << "audio after release";
  }
}

TEST(VoiceLifetimeTest, HugeTextIsQueuedWithoutWaitingForSynthesis) {
  std::u16string text;
  while (text.size() < 5'000'000) {  // 10 MB of UTF-16
    text += u"这是一段很长的文字，用来测试语音引擎。Some Latin text, too. ";
  }
  auto sink = std::make_shared<CaptureSink>(Pace::kRealTime);
  DispatchPtr voice = CreateVoice(sink);
  const auto start = Clock::now();
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(text), MakeI4(1)}, &result),
            S_OK);
  EXPECT_LT(Clock::now() - start, 1s);  // a copy; the figure is in the benchmark
  EXPECT_EQ(result.lVal, 1);
  EXPECT_TRUE(SpeechBegins(*sink));
}

// A real-time sink that tells whether it is running, as a sound server
// would see the voice's stream.
class WatchedSink final : public AudioSink {
 public:
  bool Start(AudioSource& source, int sample_rate) override {
    const bool started = capture.Start(source, sample_rate);
    running = started;
    starts += started ? 1 : 0;
    return started;
  }
  void Stop() override {
    capture.Stop();
    running = false;
  }

  CaptureSink capture{Pace::kRealTime};
  std::atomic<bool> running = false;
  std::atomic<int> starts = 0;
};

// Waits up to limit for the sink to be running or not.
bool WaitUntil(const WatchedSink& sink, bool running, std::chrono::milliseconds limit = 2s) {
  const auto deadline = Clock::now() + limit;
  while (sink.running != running && Clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  return sink.running == running;
}

TEST(VoiceLifetimeTest, TheSinkRunsOnlyWhileThereIsSomethingToPlay) {
  auto sink = std::make_shared<WatchedSink>();
  DispatchPtr voice = CreateVoice(sink);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(sink->starts, 0) << "a stream opened before anything was said";

  ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(u"你好。"), MakeI4(0)}), S_OK);
  EXPECT_EQ(sink->starts, 1);
  EXPECT_TRUE(WaitUntil(*sink, false)) << "the stream stayed open after the speech";
  const std::size_t heard = sink->capture.SpeechCount();
  EXPECT_GT(heard, 0u);

  // Paused mid-text, the stream stays a few seconds for a quick resume,
  // then goes too, and comes back with the rest.
  ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(LongText()), MakeI4(1)}),
            S_OK);
  ASSERT_TRUE(WaitUntil(*sink, true));
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(CallByName(voice.get(), u"Pause", INVOKE_FUNC, {}), S_OK);
  EXPECT_TRUE(WaitUntil(*sink, false, 7s)) << "the stream stayed open while paused";
  const std::size_t at_pause = sink->capture.SpeechCount();
  ASSERT_EQ(CallByName(voice.get(), u"Resume", INVOKE_FUNC, {}), S_OK);
  EXPECT_TRUE(WaitUntil(*sink, true));
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(sink->capture.SpeechCount(), at_pause);
  EXPECT_EQ(sink->starts, 3);
}

// Runs the body with SDL's audio driver chosen by the environment.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  ~ScopedAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
  ScopedAudioDriver(const ScopedAudioDriver&) = delete;
  ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;
};

TEST(VoiceLifetimeTest, WithoutASoundCardTheVoiceKeepsRealTime) {
  const std::string text = "你好，世界。";
  const double length = Seconds(SpeakToEnd(text).size());
  ScopedAudioDriver no_device("no-such-driver");
  DispatchPtr voice = CreateVoice(nullptr);  // the sound card, as the program asks
  const auto start = Clock::now();
  ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(u"你好，世界。"), MakeI4(0)}),
            S_OK);
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(took, 0.9 * length);
  EXPECT_LT(took, length + 2.0);
}

TEST(VoiceLifetimeTest, TheSoundCardPathDeliversTheSpeech) {
  // SDL's disk driver stands in for a sound card: it takes the audio at
  // real-time pace and writes it to a file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("qingli-voice-" + std::to_string(getpid()) + ".raw");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    ScopedAudioDriver disk("disk");
    DispatchPtr voice = CreateVoice(nullptr);
    ASSERT_EQ(CallByName(voice.get(), u"Speak", INVOKE_FUNC, {MakeText(u"你好。"), MakeI4(0)}),
              S_OK);
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  Samples written;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    written.push_back(sample);
  }
  std::filesystem::remove(file);
  EXPECT_GT(Rms(written), 100.0);
}

}  // namespace
