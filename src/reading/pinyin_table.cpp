#include "pinyin_table.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace reading {

std::unique_ptr<PinyinTable> PinyinTable::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(sizeof(table::Header))) {
    return nullptr;
  }
  std::unique_ptr<PinyinTable> result(new PinyinTable());
  result->bytes_.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(result->bytes_.data(), size) || !result->Map()) {
    return nullptr;
  }
  return result;
}

bool PinyinTable::Map() {
  table::Header header;
  std::memcpy(&header, bytes_.data(), sizeof header);
  if (std::memcmp(header.magic, table::kMagic, sizeof header.magic) != 0 ||
      header.syllable_count == 0 || header.syllable_count > 0xFFFF) {
    return false;
  }
  // Every section's size, checked against the file before any is used.
  const std::uint64_t sections[] = {
      sizeof header,
      std::uint64_t{header.syllable_count} * table::kSyllableBytes,
      std::uint64_t{table::kCharCount} * sizeof(Syllable),
      std::uint64_t{table::kCharCount + 1} * sizeof(std::uint32_t),
      std::uint64_t{header.word_count} * sizeof(table::Word),
      std::uint64_t{header.char_units} * sizeof(char16_t),
      std::uint64_t{header.char_units} * sizeof(Syllable),
  };
  std::uint64_t end = 0;
  for (const std::uint64_t bytes : sections) {
    end += bytes;
  }
  if (end != bytes_.size()) {
    return false;
  }
  const char* at = bytes_.data() + sizeof header;
  syllables_ = reinterpret_cast<const char(*)[table::kSyllableBytes]>(at);
  syllable_count_ = header.syllable_count;
  at += sections[1];
  char_reading_ = reinterpret_cast<const Syllable*>(at);
  at += sections[2];
  first_word_ = reinterpret_cast<const std::uint32_t*>(at);
  at += sections[3];
  words_ = std::span(reinterpret_cast<const table::Word*>(at), header.word_count);
  at += sections[4];
  word_chars_ = reinterpret_cast<const char16_t*>(at);
  at += sections[5];
  word_readings_ = reinterpret_cast<const Syllable*>(at);

  // The index and the words must stay inside the file whatever it holds.
  if (first_word_[table::kCharCount] != header.word_count) {
    return false;
  }
  for (std::uint32_t c = 0; c < table::kCharCount; ++c) {
    if (first_word_[c] > first_word_[c + 1] || char_reading_[c] >= syllable_count_) {
      return false;
    }
  }
  for (const table::Word& word : words_) {
    if (word.length < 2 || word.offset > header.char_units ||
        word.length > header.char_units - word.offset) {
      return false;
    }
    for (std::uint32_t i = 0; i < word.length; ++i) {
      if (word_readings_[word.offset + i] >= syllable_count_) {
        return false;
      }
    }
  }
  return true;
}

Syllable PinyinTable::CharReading(char32_t c) const {
  return c < table::kCharCount ? char_reading_[c] : 0;
}

std::string_view PinyinTable::Text(Syllable syllable) const {
  if (syllable >= syllable_count_) {
    return {};
  }
  const char* text = syllables_[syllable];
  return std::string_view(text, strnlen(text, table::kSyllableBytes));
}

Syllable PinyinTable::Find(std::string_view text) const {
  for (Syllable s = 1; s < syllable_count_; ++s) {
    if (Text(s) == text) {
      return s;
    }
  }
  return 0;
}

std::span<const table::Word> PinyinTable::WithPrefix(std::span<const table::Word> range,
                                                     std::u16string_view prefix) const {
  const auto chars = [this](const table::Word& word) {
    return std::u16string_view(word_chars_ + word.offset, word.length);
  };
  const auto first = std::lower_bound(
      range.begin(), range.end(), prefix,
      [&](const table::Word& word, std::u16string_view p) { return chars(word) < p; });
  const auto last = std::upper_bound(first, range.end(), prefix,
                                     [&](std::u16string_view p, const table::Word& word) {
                                       return p < chars(word).substr(0, p.size());
                                     });
  return std::span(first, last);
}

}  // namespace reading
