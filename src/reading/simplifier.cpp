/*
 * Loads both conversion tables into one map from a Traditional key to its first Simplified form,
 * keeping for each starting code point the longest key length and marking single characters whose
 * forms never include themselves. Convert walks the text, trying at each position the keys that
 * start there from the longest length down, so the longest match wins, and copies any character no
 * key matches. Load returns a simplifier only when both tables read without a malformed line.
 */
#include "simplifier.h"

#include <algorithm>

#include "text/utf.h"

namespace reading {

std::optional<Simplifier> Simplifier::Load(std::istream& phrases, std::istream& characters,
                                           std::string& error) {
  Simplifier simplifier;
  // The character table is added first so that a phrase-table entry under the same key overwrites
  // it.
  if (!simplifier.Add(characters, "character table", error) ||
      !simplifier.Add(phrases, "phrase table", error)) {
    return std::nullopt;
  }
  return simplifier;
}

bool Simplifier::Add(std::istream& table, const char* name, std::string& error) {
  int number = 0;
  for (std::string line; std::getline(table, line);) {
    ++number;
    if (line.empty()) {
      continue;
    }
    const std::size_t tab = line.find('\t');
    // With no tab, key is the whole line and form stays empty, so the line is rejected below.
    const std::size_t end = line.find(' ', tab);
    const std::u32string key = DecodeUtf8(std::string_view(line).substr(0, tab));
    const std::u32string form =
        tab == std::string::npos
            ? std::u32string()
            : DecodeUtf8(std::string_view(line).substr(tab + 1, end - tab - 1));
    if (key.empty() || form.empty()) {
      error = std::string(name) + " line " + std::to_string(number) +
              ": not \"TRADITIONAL<TAB>SIMPLIFIED\"";
      return false;
    }
    std::size_t& longest = longest_from_[key.front()];
    longest = std::max(longest, key.size());
    forms_.insert_or_assign(key, form);
    // A character none of whose Simplified forms is itself (們, but not 乾,
    // which Simplified text writes in 乾隆).
    if (key.size() == 1 && DecodeUtf8(std::string_view(line).substr(tab + 1)).find(key.front()) ==
                               std::u32string::npos) {
      traditional_only_.insert(key.front());
    }
  }
  // bad() marks a failed read, not the end of the stream.
  if (table.bad()) {
    error = std::string("cannot read the ") + name;
    return false;
  }
  return true;
}

bool Simplifier::IsTraditionalOnly(char32_t c) const {
  return traditional_only_.contains(c);
}

std::u32string Simplifier::Convert(std::u32string_view text) const {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto longest = longest_from_.find(text[i]);
    std::size_t length =
        longest == longest_from_.end() ? 0 : std::min(longest->second, text.size() - i);
    for (; length > 0; --length) {
      const auto found = forms_.find(text.substr(i, length));
      if (found != forms_.end()) {
        out += found->second;
        break;
      }
    }
    if (length == 0) {
      out += text[i];
      length = 1;
    }
    i += length;
  }
  return out;
}

}  // namespace reading
