// A third tone before another third tone is said as a second tone (你好 ni2
// hao3). The front-end leaves both as third tones (tone_change.h), since
// espeak-ng's pinyin voice makes that change itself: this shows it does, by
// the pitch of the first syllable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reader.h"
#include "spoken_runs.h"
#include "synthesizer.h"
#include "voice_data.h"

namespace {

std::vector<std::int16_t> Spoken(const std::string& pinyin) {
  std::vector<std::int16_t> samples;
  synthesizer::Synthesize(pinyin, synthesizer::Voice::kMandarin,
                          [&](std::span<const std::int16_t> buffer) {
                            samples.insert(samples.end(), buffer.begin(), buffer.end());
                            return true;
                          });
  return samples;
}

// The pitch of the first 200 ms in 20 ms frames, in Hz, by the lag of
// strongest autocorrelation between 70 and 400 Hz.
std::vector<double> OpeningPitch(const std::vector<std::int16_t>& samples, int rate) {
  const int frame = rate / 50;
  std::vector<double> pitch;
  for (std::size_t at = 0; pitch.size() < 10 && at + 2 * frame < samples.size(); at += frame) {
    double best = 0;
    int best_lag = 0;
    for (int lag = rate / 400; lag < rate / 70; ++lag) {
      double sum = 0;
      for (int i = 0; i < frame; ++i) {
        sum += static_cast<double>(samples[at + i]) * samples[at + i + lag];
      }
      if (sum > best) {
        best = sum;
        best_lag = lag;
      }
    }
    pitch.push_back(best_lag > 0 ? static_cast<double>(rate) / best_lag : 0);
  }
  return pitch;
}

// The mean difference between two pitch tracks, in Hz.
double Apart(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    sum += std::abs(a[i] - b[i]);
  }
  return a.empty() ? 0 : sum / static_cast<double>(a.size());
}

TEST(ToneSandhiTest, TheSynthesiserSaysAThirdToneBeforeAThirdAsASecond) {
  const reading::Reader* reader = MandarinReader();
  ASSERT_NE(reader, nullptr);
  const int rate = synthesizer::Load(DefaultDataPath());
  ASSERT_GT(rate, 0);
  EXPECT_EQ(reading::SpelledOut(reader->Read(u"买马")), "mai3 ma3");

  const std::vector<double> before_third = OpeningPitch(Spoken("mai3 ma3"), rate);
  ASSERT_EQ(before_third.size(), 10u);
  // Before a third tone, mai3 rises as mai2 does; before a first tone it
  // keeps its own low contour.
  const double changed = Apart(before_third, OpeningPitch(Spoken("mai2 ma3"), rate));
  const double kept =
      Apart(OpeningPitch(Spoken("mai3 ma1"), rate), OpeningPitch(Spoken("mai2 ma1"), rate));
  EXPECT_LT(changed, 3.0) << "Hz apart";
  EXPECT_GT(kept, 3 * changed) << "Hz apart";
}

}  // namespace
