/*
 * Tests the traditional-to-simplified converter that reading::Simplifier::Load builds from two
 * streams: a phrase table and a character table, each of TRADITIONAL<TAB>SIMPLIFIED lines. Small
 * in-memory tables check the matching rules: the longest phrase wins, a shorter phrase applies
 * where a longer one stops, single characters are converted where no phrase starts, and a phrase
 * entry overrides the character entry. A malformed line makes Load return no value and name the
 * table and line in its error. A fixture then loads the two table files from the source tree,
 * checks real sentences, and checks that conversion keeps the number of code points.
 */
#include "simplifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "text/utf.h"

namespace {

// Conversion works on decoded code points, so a character outside the basic plane such as 𡻕 is one
// unit; the result is encoded back to UTF-8 so it can be compared with the literals.
std::string Convert(const reading::Simplifier& simplifier, std::string_view text) {
  return EncodeUtf8(simplifier.Convert(DecodeUtf8(text)));
}

TEST(SimplifierTest, WritesTheLongestPhraseElseEachCharacter) {
  // 後 lists two simplified forms separated by a space, and the expected result 后 shows that the
  // first one is used.
  std::istringstream phrases(
      "乾隆\t乾隆\n"
      "ab\tXY\n"
      "abc\tPQR\n"
      "後\t后 後\n");
  // 乾 maps to 干 first, which the 乾隆 phrase must override; 𡻕 and 閒 put a four-byte UTF-8 character
  // on the traditional side and on the simplified side.
  std::istringstream characters(
      "乾\t干 乾\n"
      "後\t後\n"
      "a\t1\n"
      "b\t2\n"
      "𡻕\t岁\n"
      "閒\t𫔮\n");
  std::string error;
  const auto simplifier = reading::Simplifier::Load(phrases, characters, error);
  ASSERT_TRUE(simplifier.has_value()) << error;

  const struct {
    const char* name;
    std::string_view text;
    std::string_view simplified;
  } cases[] = {
      {"the longest phrase", "abc", "PQR"},
      {"a shorter phrase where the longer one stops", "abd", "XYd"},
      {"characters where no phrase starts", "ba", "21"},
      {"a phrase keeps what the character changes", "乾隆曬乾", "乾隆曬干"},
      {"the phrase table over the character table", "後", "后"},
      {"outside the basic plane, both ways", "𡻕閒", "岁𫔮"},
      {"nothing to convert", "简体 text 123", "简体 text 123"},
      {"empty", "", ""},
  };
  // In "abd", the match for abc fails at d, so ab becomes XY and d, which has no entry, is kept as
  // it is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(*simplifier, c.text), c.simplified);
  }
}

TEST(SimplifierTest, RefusesALineThatIsNotAnEntry) {
  for (const char* line : {"乾干", "\t干", "乾\t", "乾\t 干"}) {
    SCOPED_TRACE(line);
    std::istringstream phrases("乾隆\t乾隆\n" + std::string(line) + "\n");
    std::istringstream characters("乾\t干\n");
    std::string error;
    EXPECT_FALSE(reading::Simplifier::Load(phrases, characters, error).has_value());
    EXPECT_EQ(error, "phrase table line 2: not \"TRADITIONAL<TAB>SIMPLIFIED\"");
  }
}

class PinnedSimplifierTest : public testing::Test {
 protected:
  static std::string Read(const char* name) {
    // A missing file reads as an empty string, which the emptiness check in the test then reports
    // instead of a silently empty table.
    std::ifstream file(std::string(QINGLI_READING_SOURCE) + "/" + name);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  std::string phrases_ = Read("TSPhrases.txt");
  std::string characters_ = Read("TSCharacters.txt");
};

TEST_F(PinnedSimplifierTest, ReadsTraditionalTextAsSimplified) {
  std::istringstream phrases(phrases_);
  std::istringstream characters(characters_);
  std::string error;
  const auto simplifier = reading::Simplifier::Load(phrases, characters, error);
  ASSERT_TRUE(simplifier.has_value()) << error;

  const struct {
    std::string_view text;
    std::string_view simplified;
  } cases[] = {
      {"我們去銀行辦事，行長說還要等一會兒", "我们去银行办事，行长说还要等一会儿"},
      {"乾隆年間曬乾衣服", "乾隆年间晒干衣服"},
      {"頭髮長了，一隻手", "头发长了，一只手"},
      {"简体字不变，ABC 123", "简体字不变，ABC 123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(*simplifier, c.text), c.simplified);
  }
  // Every entry keeps its length, so that each code point of the result
  // stands where its original stood.
  for (const std::string* table : {&phrases_, &characters_}) {
    // Converting a whole table file, with its tabs and newlines, runs every entry; the sizes match
    // only if each replacement has as many code points as the text it replaces.
    const std::u32string text = DecodeUtf8(*table);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(simplifier->Convert(text).size(), text.size());
  }
}

}  // namespace
