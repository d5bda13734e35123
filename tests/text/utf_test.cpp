/*
 * Tests the text conversions: widening UTF-8 to UTF-16, narrowing UTF-16 to UTF-8, decoding either
 * form to code points, and encoding code points as UTF-8. Ill-formed input is expected to become
 * U+FFFD, in the counts each case gives. The last test round-trips every scalar value through all
 * of these functions.
 */
#include "text/utf.h"

#include <gtest/gtest.h>

namespace {

// A sequence cut short gives one U+FFFD for all of its bytes. Overlong forms, encoded surrogates
// and values past U+10FFFF give one U+FFFD per byte.
TEST(WidenUtf8, WidensAndReplacesIllFormedParts) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"ASCII", "Speak 1, 2", u"Speak 1, 2"},
      {"Chinese", "青栎工坊", u"青栎工坊"},
      {"outside the basic plane", "😀𠀀", u"😀𠀀"},
      {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"empty", "", u""},
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence at the end", "a\xE9\x9D", u"a\uFFFD"},
      {"truncated sequence before ASCII", "\xE9\x9Dz", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFF", u"\uFFFD"},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WidenUtf8(c.utf8), c.utf16);
    // Decoding to code points replaces the same parts.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(c.utf8)), NarrowUtf16(c.utf16));
  }
}

TEST(NarrowUtf16, NarrowsAndReplacesUnpairedSurrogates) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"Chinese and ASCII", u"暂停 a", "暂停 a"},
      {"pair", u"😀", "😀"},
      {"embedded zero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"lone high surrogate", std::u16string(1, u'\xD800') + u"x", "\xEF\xBF\xBDx"},
      {"lone low surrogate", std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"},
      {"high surrogate at the end", u"a" + std::u16string(1, u'\xDBFF'), "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // NarrowUtf16 returns an optional, and comparing it with a string compares the held value, so
    // an empty result fails the check.
    EXPECT_EQ(NarrowUtf16(c.utf16), c.utf8);
  }
}

TEST(EncodeUtf8, EncodesScalarValuesAndReplacesTheRest) {
  const struct {
    const char* name;
    std::u32string code_points;
    std::string utf8;
  } cases[] = {
      {"one to four bytes", U"a\u00E9青\U00021EE5", "a\xC3\xA9\xE9\x9D\x92\xF0\xA1\xBB\xA5"},
      {"embedded zero", std::u32string(U"a\0b", 3), std::string("a\0b", 3)},
      {"surrogate", std::u32string(1, 0xD800), "\xEF\xBF\xBD"},
      {"beyond U+10FFFF", std::u32string(1, 0x110000), "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeUtf8(c.code_points), c.utf8);
  }
}

TEST(DecodeToCodePoints, DecodesLikeTheWideningFunctions) {
  EXPECT_EQ(DecodeUtf8("青a\xF0\x9F\x98\x80"), U"青a😀");
  // Each of the two overlong bytes gives a U+FFFD, and the cut-off E9 9D gives one more, three in
  // all.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF\xE9\x9D"), U"\uFFFD\uFFFD\uFFFD") << "overlong, then cut short";
  EXPECT_EQ(DecodeUtf16(u"青😀"), U"青😀");
  // A low surrogate with no high one before it, and a high surrogate with nothing after it, each
  // become U+FFFD.
  EXPECT_EQ(DecodeUtf16(std::u16string(u"a\xDC00\xD800", 3)), U"a\uFFFD\uFFFD");
  EXPECT_EQ(EncodeUtf8(U"青😀"), "青😀");
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD")
      << "not scalar values";
}

TEST(Utf, RoundTripsEveryScalarValue) {
  std::u16string all;
  // The loop starts at 1 and skips the 2048 surrogates, so the string holds 0x10FFFF - 0x800
  // scalar values.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      // Worked example: U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, give the high
      // unit 0xD83D, and its low ten bits, 0x200, give the low unit 0xDE00.
      all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  const auto narrow = NarrowUtf16(all);
  // ASSERT ends the test here, because the dereferences below need a value.
  ASSERT_TRUE(narrow.has_value());
  EXPECT_EQ(WidenUtf8(*narrow), all);
  const std::u32string code_points = DecodeUtf8(*narrow);
  // There is one code point per scalar value, so the size equals the count of values pushed.
  EXPECT_EQ(code_points.size(), 0x10FFFF - 0x800u);
  EXPECT_EQ(EncodeUtf8(code_points), *narrow);
  EXPECT_EQ(DecodeUtf16(all), code_points);
}

}  // namespace
