// A run of Chinese characters as the reading stages pass it on: each
// character with the reading it has so far and where it stands in the
// words the run was cut into.
#pragma once

#include <vector>

#include "pinyin_table.h"
#include "span.h"

namespace reading {

struct HanChar {
  char32_t c;
  Syllable syllable;
  bool alone;     // a word of one character
  bool word_end;  // the last character of a longer word
  bool open;      // in a longer word, one the dictionary gives no one reading
  bool tied;      // in a longer word, one whose tie the dictionary settled by
                  // the commoner reading
  bool kept;      // in a longer word, one whose reading is kept by hand
  One one;        // for a 一, what it is (see One)
};

using HanRun = std::vector<HanChar>;

}  // namespace reading
