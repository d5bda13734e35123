// The layout of the compiled pinyin table, shared by the program that builds
// it and the code that maps it. Everything is little-endian and naturally
// aligned, so the file is used in place, straight from the page cache.
//
//   Header
//   char     syllables[syllable_count][8]   "zhuang1", NUL-padded; index 0 is ""
//   uint16_t char_reading[0x10000]          most common reading of each
//                                           BMP character; 0 for none
//   uint16_t char_cost[0x10000]             how unlikely each character is
//                                           as a word of its own
//   uint32_t first_word[0x10001]            words starting with character c
//                                           are words[first_word[c] ..
//                                           first_word[c + 1])
//   uint32_t first_reading[0x10001]         the readings character c can
//                                           have are readings[first_reading[c]
//                                           .. first_reading[c + 1])
//   SupplementaryChar supplementary[supplementary_count]
//                                           characters beyond the basic plane,
//                                           in order, each with its one reading
//   Word     words[word_count]              sorted by their characters
//   char16_t word_chars[char_units]
//   uint16_t word_readings[char_units]      one syllable per character
//   Reading  readings[reading_count]         likeliest first
//   uint8_t  word_open[char_units]           how settled the word's reading of
//                                           each character is (WordOpen)
#pragma once

#include <cstdint>

namespace reading::table {

inline constexpr char kMagic[8] = {'Q', 'L', 'P', 'Y', 'T', 'A', 'B', '6'};
// How the word list settles a character's reading in a word.
enum WordOpen : std::uint8_t {
  kSettled = 0,  // one reading
  kOpen = 1,     // readings the list ties, each about as common as the other
  kTied = 2,     // readings the list ties, of which the commoner was taken
  kKept = 3,     // a reading kept by hand, over the list's
};
inline constexpr std::uint32_t kCharCount = 0x10000;
inline constexpr std::uint32_t kSyllableBytes = 8;

struct Header {
  char magic[8];
  std::uint32_t syllable_count;
  std::uint32_t word_count;
  std::uint32_t char_units;
  std::uint32_t reading_count;
  std::uint32_t supplementary_count;
  std::uint32_t reserved;
};

// A character beyond the basic plane (𠮷, U+20BB7): the dictionary's words
// never hold one, so it has one reading and the cost of the rarest word.
struct SupplementaryChar {
  std::uint32_t c;
  std::uint16_t syllable;
  std::uint16_t cost;
};

// A word of two or more characters: its characters are
// word_chars[offset .. offset + length), their readings the same range of
// word_readings.
struct Word {
  std::uint32_t offset;
  std::uint16_t length;
  std::uint16_t cost;
};

// One of a character's readings, with its share of the character's uses
// as counted in running text, in 1/65535ths; 0 where nothing counts them.
struct Reading {
  std::uint16_t syllable;
  std::uint16_t share;
};
inline constexpr double kShareScale = 0xFFFF;

// A word's cost is -ln of its share of all uses of words and characters,
// in hundredths: segmentation picks the words that make a text likeliest.
inline constexpr double kCostScale = 100;
inline constexpr std::uint16_t kMaxCost = 0xFFFF;

}  // namespace reading::table
