// Puts Traditional Chinese into Simplified characters with the conversion
// tables kept beside the reading data. At each place the longest phrase of
// the phrase table that starts there is written in its Simplified form, else
// the character's own entry, else the character unchanged. Phrases settle
// what one character cannot: 乾隆 keeps its 乾, 乾燥 is 干燥.
//
// Every entry of the pinned tables maps code points one to one, so each
// code point of the result stands where its original stood.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace reading {

class Simplifier {
 public:
  // Reads the two tables, UTF-8 lines "TRADITIONAL<TAB>SIMPLIFIED[ OTHER...]"
  // whose first Simplified form is the one written. Where both tables hold
  // the same key, the phrase table's entry wins. Empty, with the line at
  // fault in error, when a line is not of that form.
  static std::optional<Simplifier> Load(std::istream& phrases, std::istream& characters,
                                        std::string& error);

  std::u32string Convert(std::u32string_view text) const;

  // Whether c is written in Traditional text only: Simplified text has
  // another character in its place.
  bool IsTraditionalOnly(char32_t c) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view key) const {
      return std::hash<std::u32string_view>{}(key);
    }
  };

  bool Add(std::istream& table, const char* name, std::string& error);

  std::unordered_map<std::u32string, std::u32string, Hash, std::equal_to<>> forms_;
  // The length of the longest key that starts with each code point, so that
  // text no key starts with is passed over at once.
  std::unordered_map<char32_t, std::size_t> longest_from_;
  std::unordered_set<char32_t> traditional_only_;
};

}  // namespace reading
