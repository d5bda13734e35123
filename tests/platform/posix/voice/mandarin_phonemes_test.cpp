// Mandarin reaches espeak-ng as phonemes from the voice's own table, and its
// tones are still heard.
#include "mandarin_phonemes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "synthesizer.h"
#include "voice_data.h"

namespace {

// Each syllable is looked up together with its tone digit. A missing tone, a digit such as 6 or 0,
// an unknown syllable, a bare digit and an empty string all give an empty result.
TEST(MandarinPhonemesTest, SyllablesAreLookedUpWithTheirTone) {
  struct Case {
    const char* syllable;
    const char* phonemes;
  };
  const Case cases[] = {
      {"huan1", "X|'ua55|n"},
      {"ni3", "n|'i214"},
      {"lv4", "l|'y51"},
      {"de5", "t|'@11"},
      {"a2", "'A35"},
      {"zuo4", "ts|'uo51"},
      {"qiong2", "tS;h|'y35|N"},  // mended by hand: 1.51 reads it with u
      {"huan", ""},
      {"huan6", ""},
      {"huan0", ""},
      {"xx1", ""},
      {"1", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mandarin_phonemes::Of(c.syllable), c.phonemes) << c.syllable;
  }
}

// Each run of syllables between commas is wrapped in [[ ]], with its syllables joined by single
// spaces. Commas stay outside the brackets exactly as written, doubled ones too. An unknown
// syllable drops out without splitting its run, so input made only of such syllables or of
// brackets gives an empty string.
TEST(MandarinPhonemesTest, RunsBecomePhonemeInputWithPausesOutside) {
  struct Case {
    const char* pinyin;
    const char* input;
  };
  const Case cases[] = {
      {"ni3 hao3, shi4 jie4", "[[n|'i214 X|'Au214]], [[s.|'i.51 tS;|'iE51]]"},
      {"ni3 hao3,", "[[n|'i214 X|'Au214]],"},
      {"ni3,, hao3", "[[n|'i214]],, [[X|'Au214]]"},
      // Only the front-end's syllables come here; anything else is left out.
      {"ni3 xx1 hao3", "[[n|'i214 X|'Au214]]"},
      {"xx1, ni3", ", [[n|'i214]]"},
      {"]] [[", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mandarin_phonemes::PhonemeInput(c.pinyin), c.input) << c.pinyin;
  }
}

// The voice's pitch in the first and the last third of a syllable's voiced
// part, from the strongest normalised autocorrelation between 60 and 250 Hz
// in each 1,024-sample frame.
struct Contour {
  double start_hz = 0;
  double end_hz = 0;
};

// Tries every lag from sample_rate / 250 to sample_rate / 60 samples. At 22050 Hz that is lags 88
// to 367, with integer division. It returns sample_rate divided by the chosen lag.
double FramePitch(std::span<const std::int16_t> frame, int sample_rate) {
  double best = 0;
  int best_lag = 0;
  for (int lag = sample_rate / 250; lag <= sample_rate / 60; ++lag) {
    double product = 0, first = 0, second = 0;
    for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < frame.size(); ++i) {
      const double a = frame[i], b = frame[i + static_cast<std::size_t>(lag)];
      product += a * b;
      first += a * a;
      second += b * b;
    }
    // The +1 keeps the division defined on a silent stretch, where first and second are both zero.
    const double correlation = product / std::sqrt(first * second + 1);
    // The shortest lag of nearly the best correlation: a multiple of the
    // period correlates about as well.
    if (correlation > best * 1.1) {
      best = correlation;
      best_lag = lag;
    }
  }
  // Gives 0 when no lag scored above zero, for example on an all-zero frame.
  return best_lag > 0 ? static_cast<double>(sample_rate) / best_lag : 0;
}

// Frames are 1,024 samples long and start every 512 samples, so they overlap by half. Samples
// after the last whole frame are not measured. A frame counts as voiced when its energy is above a
// twenty-fifth of the loudest frame's energy.
Contour PitchContour(const std::vector<std::int16_t>& samples, int sample_rate) {
  constexpr std::size_t kFrame = 1024;
  std::vector<double> energies;
  for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame / 2) {
    double energy = 0;
    for (std::size_t i = at; i < at + kFrame; ++i) {
      energy += static_cast<double>(samples[i]) * samples[i];
    }
    energies.push_back(energy);
  }
  const double loudest = energies.empty() ? 0 : *std::ranges::max_element(energies);
  std::vector<double> pitches;  // of the frames within 14 dB of the loudest
  for (std::size_t frame = 0; frame < energies.size(); ++frame) {
    if (energies[frame] > loudest / 25) {
      pitches.push_back(
          FramePitch(std::span(samples).subspan(frame * kFrame / 2, kFrame), sample_rate));
    }
  }
  // With fewer than three voiced frames, third is 0 and both pitches stay 0, which the caller's
  // ASSERT_GT on start_hz then reports. With 10 voiced frames, third is 3: the medians come from
  // frames 0 to 2 and from frames 7 to 9.
  const std::size_t third = pitches.size() / 3;
  if (third == 0) {
    return {};
  }
  // The lambda takes its vector by value, so nth_element reorders a copy. For an even count it
  // returns the upper of the two middle values.
  const auto median = [](std::vector<double> some) {
    std::ranges::nth_element(some, some.begin() + static_cast<std::ptrdiff_t>(some.size() / 2));
    return some[some.size() / 2];
  };
  return {median({pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t>(third)}),
          median({pitches.end() - static_cast<std::ptrdiff_t>(third), pitches.end()})};
}

// Loads the default data to get the sample rate. It then synthesises each syllable alone and
// bounds end_hz / start_hz. For example, 200 Hz falling to 150 Hz gives 0.75, which is inside
// ma4's range of 0.5 to 0.9 and outside the other two.
TEST(MandarinPhonemesTest, TheFirstToneIsLevelTheSecondRisesTheFourthFalls) {
  const int sample_rate = synthesizer::Load(DefaultDataPath());
  ASSERT_GT(sample_rate, 0);
  struct Case {
    const char* syllable;
    double lowest_end_to_start;
    double highest_end_to_start;
  };
  const Case cases[] = {
      {"ma1", 0.95, 1.08},
      {"ma2", 1.08, 2.0},
      {"ma4", 0.5, 0.9},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> samples;
    synthesizer::Synthesize(c.syllable, synthesizer::Voice::kMandarin,
                            [&](std::span<const std::int16_t> some) {
                              samples.insert(samples.end(), some.begin(), some.end());
                              // Returning true for every block means the whole syllable is
                              // gathered into samples before the pitch is measured.
                              return true;
                            });
    const Contour contour = PitchContour(samples, sample_rate);
    ASSERT_GT(contour.start_hz, 0) << c.syllable;
    EXPECT_GE(contour.end_hz / contour.start_hz, c.lowest_end_to_start)
        << c.syllable << ": " << contour.start_hz << " Hz to " << contour.end_hz << " Hz";
    EXPECT_LE(contour.end_hz / contour.start_hz, c.highest_end_to_start)
        << c.syllable << ": " << contour.start_hz << " Hz to " << contour.end_hz << " Hz";
  }
}

}  // namespace
