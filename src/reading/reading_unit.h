// What the front-end hands to a voice: the text as a sequence of things to
// say, each in the voice it needs.
#pragma once

#include <string>
#include <vector>

namespace reading {

enum class UnitKind {
  kSyllable,  // Mandarin: pinyin with a tone digit 1-5, ü written v ("lv4")
  kLatin,     // an ASCII word or a letter, read in English
  kPause,     // a break at punctuation
};

struct Unit {
  UnitKind kind;
  std::string text;  // empty for a pause

  bool operator==(const Unit&) const = default;
};

using Units = std::vector<Unit>;

// The units as one line: syllables and words separated by spaces, pauses
// left out ("yin2 hang2 hello").
std::string SpelledOut(const Units& units);

}  // namespace reading
