// Every character of GB2312 and of U+4E00..U+9FA5 is read as Mandarin: the
// front-end gives it pinyin, and espeak-ng's pinyin voice
// turns what the voice hands it into Mandarin phonemes with a tone, never
// into English (a language switch) or into nothing.
#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "reader.h"
#include "spoken_runs.h"
#include "synthesizer.h"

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

// Mandarin as espeak-ng hears it: phonemes with a tone contour, and no
// switch to another language's rules.
bool IsMandarin(const std::string& phonemes) {
  return !phonemes.empty() && phonemes.find('(') == std::string::npos &&
         phonemes.find_first_of("12345") != std::string::npos;
}

TEST(ReadingCoverageTest, EveryCommonCharacterIsReadAsMandarin) {
  const reading::Reader* reader = MandarinReader();
  ASSERT_NE(reader, nullptr);
  ASSERT_GT(synthesizer::Load(synthesizer::DefaultDataPath()), 0);

  std::vector<char32_t> characters = Gb2312Characters();
  ASSERT_EQ(characters.size(), 6763u);
  for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
    characters.push_back(c);
  }

  std::map<std::string, std::vector<char32_t>> by_run;  // what espeak-ng is handed
  std::u32string unread;
  for (const char32_t c : characters) {
    const std::vector<SpokenRun> runs = SpokenRuns(reader->Read(std::u16string(1, c)));
    // One syllable, or the word an old unit character stands for (嗧 加仑).
    if (runs.size() != 1 || runs[0].voice != synthesizer::Voice::kMandarin) {
      unread += c;
      continue;
    }
    by_run[runs[0].text].push_back(c);
  }
  std::string unread_codes;
  for (const char32_t c : unread) {
    unread_codes += " U+" + std::to_string(static_cast<unsigned>(c));
  }
  EXPECT_TRUE(unread.empty()) << "characters not read (decimal):" << unread_codes;

  std::vector<std::string> not_mandarin;
  for (const auto& [text, users] : by_run) {
    const void* at = text.c_str();
    const char* phonemes = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
    if (!IsMandarin(phonemes != nullptr ? phonemes : "")) {
      not_mandarin.push_back(text + " -> " + (phonemes != nullptr ? phonemes : "") + " (" +
                             std::to_string(users.size()) + " characters)");
    }
  }
  EXPECT_TRUE(not_mandarin.empty())
      << not_mandarin.size() << " syllables, e.g. " << not_mandarin.front();
  for (std::size_t i = 0; i < not_mandarin.size() && i < 40; ++i) {
    ADD_FAILURE() << not_mandarin[i];
  }
}

}  // namespace
