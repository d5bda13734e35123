// What reaches espeak-ng: the front-end's units, grouped by voice, and never
// the user's text as it was typed.
#include "spoken_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// For failure messages.
void PrintTo(const SpokenRun& run, std::ostream* out) {
  *out << (run.voice == synthesizer::Voice::kMandarin ? "Mandarin" : "English") << " \"" << run.text
       << "\"";
}

namespace {

using synthesizer::Voice;

TEST(SpokenRunsTest, EachVoiceGetsItsOwnRunWithPausesAsCommas) {
  const reading::Reader* reader = MandarinReader();
  ASSERT_NE(reader, nullptr);
  const std::vector<SpokenRun> expected = {
      {Voice::kMandarin, "wo3 xi3 huan5"},
      {Voice::kEnglish, "I love you,"},
      {Voice::kMandarin, "ni3 hao3, shi4 jie4"},
  };
  EXPECT_EQ(SpokenRuns(reader->Read(u"我喜欢I love you。你好，世界！")), expected);
}

// Texts fuzzing found to make espeak-ng read freed memory when it met them
// itself, markup, controls and lone surrogates: only syllables, ASCII
// words, spaces and commas are left of them.
TEST(SpokenRunsTest, NothingButSyllablesAndWordsReachesTheSynthesiser) {
  const reading::Reader* reader = MandarinReader();
  ASSERT_NE(reader, nullptr);
  const std::u16string texts[] = {
      u"你\u0D00好",
      u"\u294E\u2659\uA959\u00E9\uAC00\U00020000",
      u"<speak><voice name=\"en\">你</voice></speak> [[a]] \\x",
      std::u16string(u"你好\0世界\u7209\u0D00\u0A00\u0700\u1B00\u5B00\u3000\u6D00\uD300\u5F7E", 15),
      std::u16string(u"a\xD800z\x07\x1b\xDC00", 6),
  };
  for (const std::u16string& text : texts) {
    for (const SpokenRun& run : SpokenRuns(reader->Read(text))) {
      const std::string allowed = run.voice == Voice::kMandarin
                                      ? "abcdefghijklmnopqrstuvwxyz12345 ,"
                                      : "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ' ,";
      EXPECT_EQ(run.text.find_first_not_of(allowed), std::string::npos) << run.text;
    }
  }
  EXPECT_EQ(SpokenRuns(reader->Read(u"你\u0D00好")),
            (std::vector<SpokenRun>{{Voice::kMandarin, "ni3 hao3"}}));
}

}  // namespace
