/*
 * Checks NextPieceLength, which returns how many UTF-16 units of a text form its next piece. The
 * first test checks single texts against expected cut lengths. The second cuts a long mixed text
 * piece by piece and checks that every piece is non-empty and no longer than kMaxPieceLength, and
 * that the pieces join back into the text.
 */
#include "text_pieces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PieceCase {
  const char* what;
  std::u16string text;
  std::size_t expected_length;
};

TEST(TextPiecesTest, CutsAtTheFirstSentenceEndOrTheBestPlaceWithinTheCap) {
  const std::u16string long_clause(70, u'字');
  const std::u16string words =
      u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu "
      u"xi omicron pi";
  const std::u16string run(200, u'a');
  std::u16string pairs;
  for (int i = 0; i < 50; ++i) {
    // U+1F600 takes two UTF-16 units, so fifty of them make 100 units, and a cut after an odd
    // count of units would split a pair.
    pairs += u"\U0001F600";  // each a surrogate pair
  }
  const PieceCase cases[] = {
      {"empty", u"", 0},
      {"Chinese full stop", u"你好。世界", 3},
      {"Latin sentence", u"Hi there. More", 9},
      {"a decimal point is not a sentence end", u"π is 3.14 or so", 15},
      {"a colon or comma between digits is part of the number", long_clause + u"14:30 1,000", 76},
      {"so is a full-width colon", long_clause + u"9：45" + std::u16string(20, u'字'),
       kMaxPieceLength},
      {"but not a full-width comma", long_clause + u"100，200" + std::u16string(20, u'字'), 74},
      {"newline", u"line\nnext", 5},
      {"short text without punctuation is one piece", u"你好世界", 4},
      {"clause mark when no sentence end fits", long_clause + u"，" + long_clause, 71},
      {"space when there is no punctuation", words, 73},
      {"hard cut in a run of letters", run, kMaxPieceLength},
      {"a hard cut keeps surrogate pairs whole", pairs, kMaxPieceLength},
      {"a hard cut never ends on a high surrogate", u"a" + pairs, kMaxPieceLength - 1},
  };
  for (const PieceCase& c : cases) {
    EXPECT_EQ(NextPieceLength(c.text), c.expected_length) << c.what;
  }
}

TEST(TextPiecesTest, PiecesCoverTheWholeTextInOrder) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) {
    // Index 0 and every multiple of 7 add a sentence end, other multiples of 5 add a word and a
    // space, and all other indexes add a surrogate pair and a character. The loop therefore meets
    // sentence ends, spaces and pairs.
    text += i % 7 == 0 ? u"句子结束。" : (i % 5 == 0 ? u"word " : u"\U0001F600字");
  }
  std::u16string joined;
  std::u16string_view rest = text;
  while (!rest.empty()) {
    const std::size_t length = NextPieceLength(rest);
    // A zero length would leave rest unchanged and the loop would never end, so it is asserted
    // before remove_prefix.
    ASSERT_GT(length, 0u);
    ASSERT_LE(length, kMaxPieceLength);
    joined += rest.substr(0, length);
    rest.remove_prefix(length);
  }
  EXPECT_EQ(joined, text);
}

}  // namespace
