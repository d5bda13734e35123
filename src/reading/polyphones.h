// The polyphone stage for what the dictionary leaves open: a character
// that stands as a word of its own, or to which the word list gives more
// than one reading in its word, and that has more than one reading in use,
// is read by the polyphone model from the characters around it, choosing
// only among its own readings. Where the dictionary already settled such a
// tie by the commoner reading, or settled the word's reading of a rare
// character, the model must be clearly surer to change it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "han_run.h"
#include "polyphone_model.h"

namespace reading {

class PolyphoneStage {
 public:
  PolyphoneStage(const PinyinTable& table, const PolyphoneModel& model);

  // Gives each open character of run that is not yet settled the reading
  // the model finds likeliest in its sentence. The run stands at begin of
  // text, the whole text being read, its characters there as read.
  void Decide(HanRun& run, const std::vector<bool>& settled, std::u32string_view text,
              std::size_t begin) const;

 private:
  // The model's outputs for c's readings, into classes, with the syllables
  // in the same order; false when c is not open.
  bool Candidates(const HanChar& at, std::vector<std::uint16_t>& classes,
                  std::vector<Syllable>& syllables) const;

  // Whether at is in a longer word that the word list settles.
  static bool SettledInWord(const HanChar& at);
  // Whether c is a rare character (see kRareCost).
  bool Rare(char32_t c) const;
  // Whether neutral is the neutral tone of other's syllable: fu5 of fu2.
  bool NeutralOf(Syllable neutral, Syllable other) const;

  const PinyinTable& table_;
  const PolyphoneModel& model_;
  std::vector<int> class_of_syllable_;  // -1 for a reading the model lacks
};

}  // namespace reading
