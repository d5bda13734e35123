// From the reading front-end to the synthesiser: the process's reader, and
// its units grouped into runs that each go to espeak-ng in one voice.
#pragma once

#include <string>
#include <vector>

#include "reader.h"
#include "synthesizer.h"

struct SpokenRun {
  synthesizer::Voice voice;
  // Only pinyin syllables, ASCII words, spaces and commas: nothing of the
  // user's text reaches espeak-ng as it was typed.
  std::string text;

  bool operator==(const SpokenRun&) const = default;
};

// Consecutive units of one voice in one run; a pause is a comma.
std::vector<SpokenRun> SpokenRuns(const reading::Units& units);

// The reader of this process. Its pinyin table is loaded on the first call
// (a few milliseconds), which the voice makes on its synthesis thread. Null
// when no table is installed beside the program or in its build tree.
const reading::Reader* MandarinReader();
