/*
 * Maps a compiled pinyin table file and answers lookups straight from the mapped bytes. Open maps
 * the file and hands it to Map, which checks the header, requires the section sizes to add up to
 * exactly the file size, points each member at its section in file order, then checks the word
 * index, word bounds and syllable texts, filling by_text_ as it goes. After that, CharReading,
 * CharCost and Readings index the per-character arrays, with characters beyond the basic plane
 * found by binary search, and WithNext narrows a sorted run of words one character position at a
 * time for WordsAt.
 */
#include "pinyin_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace reading {

std::unique_ptr<PinyinTable> PinyinTable::Open(const std::string& path) {
  std::optional<MappedFile> file = MappedFile::Open(path);
  // A file shorter than a header is rejected here because Map copies a whole header from the first
  // bytes without checking the size.
  if (!file || file->Bytes().size() < sizeof(table::Header)) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<PinyinTable> result(new PinyinTable());
  result->bytes_ = file->Bytes().data();
  result->size_ = file->Bytes().size();
  // The table now owns the mapping that every section pointer and every by_text_ key points into.
  result->file_ = std::move(file);
  if (!result->Map()) {
    return nullptr;
  }
  return result;
}

PinyinTable::~PinyinTable() = default;

bool PinyinTable::Map() {
  table::Header header;
  std::memcpy(&header, bytes_, sizeof header);
  if (std::memcmp(header.magic, table::kMagic, sizeof header.magic) != 0 ||
      header.syllable_count == 0 || header.syllable_count > 0xFFFF) {
    return false;
  }
  // Every section's size, checked against the file before any is used.
  const std::uint64_t sections[] = {
      sizeof header,
      std::uint64_t{header.syllable_count} * table::kSyllableBytes,
      std::uint64_t{table::kCharCount} * sizeof(Syllable),
      std::uint64_t{table::kCharCount} * sizeof(std::uint16_t),
      std::uint64_t{table::kCharCount + 1} * sizeof(std::uint32_t),
      std::uint64_t{table::kCharCount + 1} * sizeof(std::uint32_t),
      std::uint64_t{header.supplementary_count} * sizeof(table::SupplementaryChar),
      std::uint64_t{header.word_count} * sizeof(table::Word),
      std::uint64_t{header.char_units} * sizeof(char16_t),
      std::uint64_t{header.char_units} * sizeof(Syllable),
      std::uint64_t{header.reading_count} * sizeof(table::Reading),
      std::uint64_t{header.char_units},
  };
  // Each term is a uint32_t count times a small size, so the uint64_t sum cannot overflow; exact
  // equality rejects both cut-short and padded files.
  std::uint64_t end = 0;
  for (const std::uint64_t bytes : sections) {
    end += bytes;
  }
  if (end != size_) {
    return false;
  }
  // The pointers are set in the same order as the sections array, each step skipping one section's
  // bytes.
  const char* at = bytes_ + sizeof header;
  syllables_ = reinterpret_cast<const char(*)[table::kSyllableBytes]>(at);
  syllable_count_ = header.syllable_count;
  at += sections[1];
  char_reading_ = reinterpret_cast<const Syllable*>(at);
  at += sections[2];
  char_cost_ = reinterpret_cast<const std::uint16_t*>(at);
  at += sections[3];
  first_word_ = reinterpret_cast<const std::uint32_t*>(at);
  at += sections[4];
  first_reading_ = reinterpret_cast<const std::uint32_t*>(at);
  at += sections[5];
  supplementary_ =
      std::span(reinterpret_cast<const table::SupplementaryChar*>(at), header.supplementary_count);
  at += sections[6];
  words_ = std::span(reinterpret_cast<const table::Word*>(at), header.word_count);
  at += sections[7];
  word_chars_ = reinterpret_cast<const char16_t*>(at);
  at += sections[8];
  word_readings_ = reinterpret_cast<const Syllable*>(at);
  at += sections[9];
  readings_ = std::span(reinterpret_cast<const table::Reading*>(at), header.reading_count);
  at += sections[10];
  word_open_ = reinterpret_cast<const std::uint8_t*>(at);

  // The index and the words must stay inside the file whatever it holds.
  if (first_word_[table::kCharCount] != header.word_count ||
      first_reading_[table::kCharCount] != header.reading_count) {
    return false;
  }
  for (std::uint32_t c = 0; c < table::kCharCount; ++c) {
    if (first_word_[c] > first_word_[c + 1] || first_reading_[c] > first_reading_[c + 1]) {
      return false;
    }
  }
  for (const table::Word& word : words_) {
    // Written as a subtraction so that it cannot overflow: offset 10, length 3 and char_units 12
    // give 3 > 2, which is rejected.
    if (word.length < 2 || word.offset > header.char_units ||
        word.length > header.char_units - word.offset) {
      return false;
    }
  }
  // Syllables go to the synthesiser as they stand: only lowercase letters
  // and a tone digit may be in them.
  for (Syllable s = 1; s < syllable_count_; ++s) {
    const std::string_view text = Text(s);
    const bool letters = text.size() >= 2 && std::all_of(text.begin(), text.end() - 1, [](char c) {
                           return c >= 'a' && c <= 'z';
                         });
    if (!letters || text.back() < '1' || text.back() > '5') {
      return false;
    }
    by_text_.emplace(text, s);
  }
  return true;
}

const table::SupplementaryChar* PinyinTable::Supplementary(char32_t c) const {
  const auto found = std::lower_bound(
      supplementary_.begin(), supplementary_.end(), c,
      [](const table::SupplementaryChar& entry, char32_t key) { return entry.c < key; });
  // The binary search relies on the entries being sorted by c.
  return found != supplementary_.end() && found->c == c ? &*found : nullptr;
}

std::uint16_t PinyinTable::CharCost(char32_t c) const {
  if (c >= table::kCharCount) {
    const table::SupplementaryChar* entry = Supplementary(c);
    // A character that is not in the table gets the cost of the rarest word.
    return entry != nullptr ? entry->cost : table::kMaxCost;
  }
  return char_cost_[c];
}

Syllable PinyinTable::CharReading(char32_t c) const {
  Syllable syllable = 0;
  if (c >= table::kCharCount) {
    const table::SupplementaryChar* entry = Supplementary(c);
    syllable = entry != nullptr ? entry->syllable : 0;
  } else {
    syllable = char_reading_[c];
  }
  // Syllable numbers are checked here rather than in Map; a number beyond the count reads as 0.
  return syllable < syllable_count_ ? syllable : 0;
}

std::span<const table::Reading> PinyinTable::Readings(char32_t c) const {
  if (c >= table::kCharCount) {
    // Characters beyond the basic plane have no reading list; CharReading gives their one reading.
    return {};
  }
  return readings_.subspan(first_reading_[c], first_reading_[c + 1] - first_reading_[c]);
}

std::string_view PinyinTable::Text(Syllable syllable) const {
  if (syllable >= syllable_count_) {
    return {};
  }
  const char* text = syllables_[syllable];
  // strnlen is used because a syllable that fills all eight bytes has no NUL.
  return std::string_view(text, strnlen(text, table::kSyllableBytes));
}

Syllable PinyinTable::Find(std::string_view text) const {
  const auto found = by_text_.find(text);
  return found != by_text_.end() ? found->second : 0;
}

std::span<const table::Word> PinyinTable::WithNext(std::span<const table::Word> range,
                                                   std::size_t position, char16_t c) const {
  // Sorted by their characters, the words of range are in the order of
  // their character at position, the words that end before it first.
  const auto next = [&](const table::Word& word) -> std::int32_t {
    return word.length > position ? word_chars_[word.offset + position] : -1;
  };
  // The lower and upper bounds together give the run of words whose next character equals c.
  const auto first = std::lower_bound(
      range.begin(), range.end(), c, [&](const table::Word& w, char16_t k) { return next(w) < k; });
  const auto last = std::upper_bound(first, range.end(), c,
                                     [&](char16_t k, const table::Word& w) { return k < next(w); });
  return std::span(first, last);
}

}  // namespace reading
