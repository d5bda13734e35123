// The compiled pinyin table: the most common reading of each character and
// the readings of words, looked up by the characters they start with.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pinyin_table_format.h"

namespace reading {

// A syllable as an index into the table's syllables; 0 is none.
using Syllable = std::uint16_t;

class PinyinTable {
 public:
  // Reads the table at path; null when it is missing, cut short or not a
  // table of this layout.
  static std::unique_ptr<PinyinTable> Open(const std::string& path);

  // c's most common reading; 0 when the table has none.
  Syllable CharReading(char32_t c) const;
  // The syllable as text with its tone digit, "zhong4"; "" for 0.
  std::string_view Text(Syllable syllable) const;
  // The syllable with that text; 0 when the table has none such.
  Syllable Find(std::string_view text) const;

  // Calls found(length, readings) for each word that starts text, shortest
  // first.
  template <typename Found>
  void WordsAt(std::u16string_view text, Found&& found) const;

 private:
  PinyinTable() = default;
  bool Map();
  // The words starting with text's first character whose characters begin
  // with text, as a range of words_.
  std::span<const table::Word> WithPrefix(std::span<const table::Word> range,
                                          std::u16string_view prefix) const;

  std::vector<char> bytes_;
  const char (*syllables_)[table::kSyllableBytes] = nullptr;
  std::uint32_t syllable_count_ = 0;
  const Syllable* char_reading_ = nullptr;
  const std::uint32_t* first_word_ = nullptr;
  std::span<const table::Word> words_;
  const char16_t* word_chars_ = nullptr;
  const Syllable* word_readings_ = nullptr;
};

template <typename Found>
void PinyinTable::WordsAt(std::u16string_view text, Found&& found) const {
  if (text.size() < 2 || text[0] >= table::kCharCount) {
    return;
  }
  std::span<const table::Word> range =
      words_.subspan(first_word_[text[0]], first_word_[text[0] + 1] - first_word_[text[0]]);
  for (std::size_t length = 2; length <= text.size() && !range.empty(); ++length) {
    range = WithPrefix(range, text.substr(0, length));
    if (!range.empty() && range.front().length == length) {
      found(length, std::span(word_readings_ + range.front().offset, length));
    }
  }
}

}  // namespace reading
