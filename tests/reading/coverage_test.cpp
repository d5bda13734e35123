// Every character of GB2312 and of U+4E00..U+9FA5 is read as Mandarin: the
// front-end gives it syllables of the voice's own phoneme table, and the
// espeak-ng release this runs on takes every syllable of that table, in
// every tone, as written (no phoneme its Mandarin phoneme table lacks) and
// says it aloud.
#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mandarin_phonemes.h"
#include "pinyin_table.h"
#include "reader.h"
#include "spoken_runs.h"
#include "synthesizer.h"
#include "voice_data.h"

namespace {

// The 6,763 characters of GB2312, decoded from EUC-CN by iconv.
std::vector<char32_t> Gb2312Characters() {
  std::vector<char32_t> characters;
  iconv_t converter = iconv_open("UTF-32LE", "EUC-CN");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return characters;
  }
  for (int row = 0xB0; row <= 0xF7; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      char in[2] = {static_cast<char>(row), static_cast<char>(cell)};
      char32_t out = 0;
      char* in_at = in;
      char* out_at = reinterpret_cast<char*>(&out);
      std::size_t in_left = 2;
      std::size_t out_left = sizeof out;
      if (iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
          out_left == 0) {
        characters.push_back(out);
      }
    }
  }
  iconv_close(converter);
  return characters;
}

// The words of a run: syllables, split at spaces and commas.
std::vector<std::string> Syllables(std::string_view run) {
  std::vector<std::string> syllables;
  while (!run.empty()) {
    const std::size_t length = std::min(run.find_first_of(" ,"), run.size());
    if (length > 0) {
      syllables.emplace_back(run.substr(0, length));
    }
    run.remove_prefix(std::min(length + 1, run.size()));
  }
  return syllables;
}

TEST(ReadingCoverageTest, EveryCommonCharacterIsReadAsSyllablesOfThePhonemeTable) {
  const reading::Reader* reader = MandarinReader();
  ASSERT_NE(reader, nullptr);

  std::vector<char32_t> characters = Gb2312Characters();
  ASSERT_EQ(characters.size(), 6763u);
  for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
    characters.push_back(c);
  }

  std::map<std::string, std::u32string> missing;  // syllable -> characters read so
  std::string unread;
  for (const char32_t c : characters) {
    const std::vector<SpokenRun> runs = SpokenRuns(reader->Read(std::u16string(1, c)));
    // One syllable, or the word an old unit character stands for (嗧 加仑).
    if (runs.size() != 1 || runs[0].voice != synthesizer::Voice::kMandarin) {
      unread += " U+" + std::to_string(static_cast<unsigned>(c));
      continue;
    }
    for (const std::string& syllable : Syllables(runs[0].text)) {
      if (mandarin_phonemes::Of(syllable).empty()) {
        missing[syllable] += c;
      }
    }
  }
  EXPECT_TRUE(unread.empty()) << "characters not read (decimal):" << unread;
  for (const auto& [syllable, users] : missing) {
    ADD_FAILURE() << syllable << " is not in the phoneme table (" << users.size() << " characters)";
  }

  // Words may have readings no character has on its own.
  const std::unique_ptr<reading::PinyinTable> table =
      reading::PinyinTable::Open(QINGLI_BUILD_PINYIN_TABLE);
  ASSERT_NE(table, nullptr);
  reading::Syllable syllable = 1;
  for (; !table->Text(syllable).empty(); ++syllable) {
    EXPECT_FALSE(mandarin_phonemes::Of(table->Text(syllable)).empty())
        << table->Text(syllable) << " is read but not in the phoneme table";
  }
  EXPECT_GT(syllable, 1000);
}

// The phoneme names in a trace of what espeak-ng said, or in the table,
// without stress marks (its trace shows none on a neutral tone, though the
// mark changes how the syllable ends a clause) and without the pauses it
// puts between words: "X|ua55|n".
std::string PhonemeNames(std::string_view phonemes) {
  std::string names;
  while (!phonemes.empty()) {
    const std::size_t length = std::min(phonemes.find_first_of("| \n"), phonemes.size());
    std::string name(phonemes.substr(0, length));
    std::erase(name, '\'');
    if (!name.empty() && name.front() != '_') {
      names += names.empty() ? "" : "|";
      names += name;
    }
    phonemes.remove_prefix(std::min(length + 1, phonemes.size()));
  }
  return names;
}

double Rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t sample : samples) {
    sum += static_cast<double>(sample) * sample;
  }
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(ReadingCoverageTest, ThisEspeakNgSaysEverySyllableOfThePhonemeTableAsWritten) {
  ASSERT_GT(synthesizer::Load(DefaultDataPath()), 0);
  std::vector<std::string> not_as_written;
  std::vector<std::string> silent;
  for (const mandarin_phonemes::Syllable& syllable : mandarin_phonemes::Syllables()) {
    for (char tone = '1'; tone <= '5'; ++tone) {
      const std::string pinyin = std::string(syllable.pinyin) + tone;
      // espeak-ng drops a phoneme name its table lacks, with what follows
      // it in the word, so the trace of what it said shows any.
      char* trace = nullptr;
      std::size_t trace_size = 0;
      FILE* stream = open_memstream(&trace, &trace_size);
      ASSERT_NE(stream, nullptr);
      espeak_SetPhonemeTrace(espeakPHONEMES_SHOW | ('|' << 8), stream);
      std::vector<std::int16_t> samples;
      synthesizer::Synthesize(pinyin, synthesizer::Voice::kMandarin,
                              [&](std::span<const std::int16_t> some) {
                                samples.insert(samples.end(), some.begin(), some.end());
                                return true;
                              });
      espeak_SetPhonemeTrace(0, nullptr);
      std::fclose(stream);
      const std::string said = PhonemeNames(trace);
      std::free(trace);
      const std::string written = PhonemeNames(mandarin_phonemes::Of(pinyin));
      if (said.empty() || said != written) {
        not_as_written.push_back(pinyin + " " + written + " -> " + said);
      }
      if (Rms(samples) < 500) {
        silent.push_back(pinyin + " RMS " + std::to_string(Rms(samples)));
      }
    }
  }
  EXPECT_EQ(not_as_written.size(), 0u);
  EXPECT_EQ(silent.size(), 0u);
  for (std::size_t i = 0; i < not_as_written.size() && i < 40; ++i) {
    ADD_FAILURE() << "not said as written: " << not_as_written[i];
  }
  for (std::size_t i = 0; i < silent.size() && i < 40; ++i) {
    ADD_FAILURE() << "silent: " << silent[i];
  }
}

}  // namespace
