// The compiled pinyin table: the most common reading of each character and
// the readings of words, looked up by the characters they start with.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mapped_file.h"
#include "pinyin_table_format.h"

namespace reading {

// A syllable as an index into the table's syllables; 0 is none.
using Syllable = std::uint16_t;

class PinyinTable {
 public:
  // Maps the table at path into memory; null when it is missing, cut short
  // or not a table of this layout.
  static std::unique_ptr<PinyinTable> Open(const std::string& path);
  ~PinyinTable();
  PinyinTable(const PinyinTable&) = delete;
  PinyinTable& operator=(const PinyinTable&) = delete;

  // c's most common reading; 0 when the table has none.
  Syllable CharReading(char32_t c) const;
  // The readings c can have, likeliest first, each with its share of c's
  // uses; empty when the table has none. In a damaged file a syllable may
  // be one the table does not have.
  std::span<const table::Reading> Readings(char32_t c) const;
  // How unlikely c is as a word of its own, on the scale of word costs.
  std::uint16_t CharCost(char32_t c) const;
  // The syllable as text with its tone digit, "zhong4"; "" for 0.
  std::string_view Text(Syllable syllable) const;
  // Syllables are numbered from 1 up to, not including, this.
  std::uint32_t SyllableCount() const { return syllable_count_; }
  // The syllable with that text; 0 when the table has none such.
  Syllable Find(std::string_view text) const;

  // Calls found(length, readings, open, cost) for each word that starts
  // text, shortest first; open tells, for each character of the word, how
  // settled the word list leaves its reading (table::WordOpen). In a damaged file a reading may be
  // a syllable the table does not have, for which Text gives "".
  template <typename Found>
  void WordsAt(std::u16string_view text, Found&& found) const;

 private:
  PinyinTable() = default;
  // Points the sections into the mapped bytes, checking that every index
  // stays inside them; syllable numbers are checked where they are used.
  bool Map();
  // Of range, the words that all share their first position characters,
  // those whose next character is c.
  // The entry of c, beyond the basic plane; null when the table has none.
  const table::SupplementaryChar* Supplementary(char32_t c) const;
  std::span<const table::Word> WithNext(std::span<const table::Word> range, std::size_t position,
                                        char16_t c) const;

  std::optional<MappedFile> file_;
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::unordered_map<std::string_view, Syllable> by_text_;
  const char (*syllables_)[table::kSyllableBytes] = nullptr;
  std::uint32_t syllable_count_ = 0;
  const Syllable* char_reading_ = nullptr;
  const std::uint16_t* char_cost_ = nullptr;
  const std::uint32_t* first_word_ = nullptr;
  const std::uint32_t* first_reading_ = nullptr;
  std::span<const table::SupplementaryChar> supplementary_;
  std::span<const table::Word> words_;
  const char16_t* word_chars_ = nullptr;
  const Syllable* word_readings_ = nullptr;
  std::span<const table::Reading> readings_;
  const std::uint8_t* word_open_ = nullptr;
};

template <typename Found>
void PinyinTable::WordsAt(std::u16string_view text, Found&& found) const {
  if (text.size() < 2) {
    return;
  }
  std::span<const table::Word> range =
      words_.subspan(first_word_[text[0]], first_word_[text[0] + 1] - first_word_[text[0]]);
  for (std::size_t length = 2; length <= text.size() && !range.empty(); ++length) {
    range = WithNext(range, length - 1, text[length - 1]);
    if (!range.empty() && range.front().length == length) {
      found(length, std::span(word_readings_ + range.front().offset, length),
            std::span(word_open_ + range.front().offset, length), range.front().cost);
    }
  }
}

}  // namespace reading
