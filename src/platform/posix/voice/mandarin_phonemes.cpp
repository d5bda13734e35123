#include "mandarin_phonemes.h"

#include <algorithm>

namespace mandarin_phonemes {

std::string_view Of(std::string_view syllable) {
  if (syllable.size() < 2 || syllable.back() < '1' || syllable.back() > '5') {
    return {};
  }
  const std::string_view pinyin = syllable.substr(0, syllable.size() - 1);
  const std::span<const Syllable> table = Syllables();
  const auto found = std::ranges::lower_bound(table, pinyin, {}, &Syllable::pinyin);
  if (found == table.end() || found->pinyin != pinyin) {
    return {};
  }
  return found->tones[static_cast<std::size_t>(syllable.back() - '1')];
}

std::string PhonemeInput(std::string_view pinyin) {
  std::string input;
  bool open = false;  // inside [[ ]]
  while (!pinyin.empty()) {
    const std::size_t length = std::min(pinyin.find_first_of(" ,"), pinyin.size());
    if (length == 0) {
      // A comma is punctuation, so it must stand outside the phonemes, where
      // it makes the same break as in text; inside, it would be a stress mark.
      if (pinyin.front() == ',') {
        input += open ? "]]," : ",";
        open = false;
      }
      pinyin.remove_prefix(1);
      continue;
    }
    const std::string_view phonemes = Of(pinyin.substr(0, length));
    pinyin.remove_prefix(length);
    if (phonemes.empty()) {
      continue;
    }
    if (open) {
      input += ' ';
    } else {
      input += input.empty() ? "[[" : " [[";
      open = true;
    }
    input += phonemes;
  }
  if (open) {
    input += "]]";
  }
  return input;
}

}  // namespace mandarin_phonemes
