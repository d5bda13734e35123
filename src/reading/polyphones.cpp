#include "polyphones.h"

#include <algorithm>
#include <string>

namespace reading {
namespace {

// The characters on each side of an open character that the model reads,
// within its sentence and across its punctuation, as the network was
// trained: more reads no better on the benchmark's sentences, and fewer,
// or only the run between two marks, worse.
constexpr std::size_t kReach = 8;

// The marks that end a sentence. The network learnt from sentences that
// end in one, and reads a sentence's last word badly without it (越来越少
// as shao4): a text that stops without one is read as if it ended in 。.
constexpr std::u32string_view kSentenceEnds = U"。！？!?\n";

// A reading this common in running text is taken without asking the
// model: the character's other readings are too rare to be worth its cost
// (的 de5, 和 he2, 还 hai2, 行 xing2).
constexpr double kSettledShare = 0.9;

// How much likelier, in the model's log-probabilities, another reading must
// be than the one a character has to replace it: the model's near calls are
// wrong more often than the everyday reading of a lone character, and much
// more often than the commoner reading its word list took in a tie. A
// character that its word leaves open has no reading to keep, and the model
// decides it.
constexpr float kAloneMargin = 1.0f;
constexpr float kTiedMargin = 6.5f;

// The word list, from Taiwan, gives many a rare character in its words the
// Taiwanese reading (蒸馏 liu4, 悄悄 qiao3) where nothing in the table tells
// the mainland's apart; running text counts too few uses of such a
// character to say which reading is common. In a word the list settles, the
// model, trained on mainland text, may change the reading of such a
// character only where it is this much surer. Common characters keep their
// word's reading (放假 jia4, 上当 dang4), as do readings kept by hand. Rare
// is a character whose readings running text counts too few times, and
// which the word list weighs as little as 馏, 艮 or 悄 (a cost of the
// table's at least kRareCost); 载, 塞 and 假 are commoner (载入 zai3, 阻塞
// se4, 产假 jia4).
constexpr float kRareInWordMargin = 6.0f;
constexpr std::uint16_t kRareCost = 1130;

// The least log-probability, among all the model's outputs, at which a
// reading the model picks may replace the one a character has: below it
// (about one chance in five) the network is not sure what the character is
// in this sentence, and its pick among the character's own readings is a
// guess. On the benchmark's sentences it never holds back a right change;
// in short everyday ones it keeps 选择 ze2.
constexpr float kLeastSure = -1.5f;

}  // namespace

PolyphoneStage::PolyphoneStage(const PinyinTable& table, const PolyphoneModel& model)
    : table_(table), model_(model), class_of_syllable_(table.SyllableCount(), -1) {
  for (Syllable s = 1; s < table.SyllableCount(); ++s) {
    class_of_syllable_[s] = model.Class(table.Text(s));
  }
}

bool PolyphoneStage::SettledInWord(const HanChar& at) {
  return !(at.alone || at.open || at.tied || at.kept);
}

bool PolyphoneStage::Rare(char32_t c) const {
  const std::span<const table::Reading> readings = table_.Readings(c);
  return !readings.empty() && readings.front().share == 0 && table_.CharCost(c) >= kRareCost;
}

bool PolyphoneStage::NeutralOf(Syllable neutral, Syllable other) const {
  const std::string_view a = table_.Text(neutral);
  const std::string_view b = table_.Text(other);
  return !a.empty() && a.back() == '5' && !b.empty() &&
         a.substr(0, a.size() - 1) == b.substr(0, b.size() - 1);
}

bool PolyphoneStage::Candidates(const HanChar& at, std::vector<std::uint16_t>& classes,
                                std::vector<Syllable>& syllables) const {
  classes.clear();
  syllables.clear();
  const std::span<const table::Reading> readings = table_.Readings(at.c);
  if (!(at.alone || at.open || at.tied || (SettledInWord(at) && Rare(at.c))) ||
      readings.size() < 2 || !model_.Knows(at.c) ||
      readings.front().share >= kSettledShare * table::kShareScale) {
    return false;
  }
  for (const table::Reading& reading : readings) {
    if (reading.syllable < class_of_syllable_.size() && class_of_syllable_[reading.syllable] >= 0) {
      classes.push_back(static_cast<std::uint16_t>(class_of_syllable_[reading.syllable]));
      syllables.push_back(reading.syllable);
    }
  }
  return classes.size() >= 2;
}

void PolyphoneStage::Decide(HanRun& run, const std::vector<bool>& settled,
                            std::u32string_view text, std::size_t begin) const {
  std::vector<std::uint16_t> classes;
  std::vector<Syllable> syllables;
  std::vector<float> scores;
  std::u32string window;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (settled[i] || !Candidates(run[i], classes, syllables)) {
      continue;
    }
    const std::size_t at = begin + i;
    std::size_t from = at;
    while (from > 0 && at - from < kReach && kSentenceEnds.find(text[from - 1]) == text.npos) {
      --from;
    }
    std::size_t to = at + 1;
    bool ended = false;
    while (!ended && to < text.size() && to - at <= kReach) {
      ended = kSentenceEnds.find(text[to++]) != text.npos;
    }
    window.assign(text.substr(from, to - from));
    if (to == text.size() && !ended) {
      window.push_back(U'。');
    }
    scores.resize(classes.size());
    const PolyphoneModel::Context context = model_.Read(window, at - from);
    model_.Score(context, classes, scores);
    const auto best =
        static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    const auto current = static_cast<std::size_t>(
        std::find(syllables.begin(), syllables.end(), run[i].syllable) - syllables.begin());
    if (best == current) {
      continue;
    }
    if (SettledInWord(run[i]) &&
        (current == syllables.size() || NeutralOf(run[i].syllable, syllables[best]))) {
      // A neutral tone the word list gives its word is how it is
      // said (衣服 fu5); the model, trained on text read syllable by
      // syllable, does not know it.
      continue;
    }
    if (current < syllables.size()) {
      const float margin = run[i].alone  ? kAloneMargin
                           : run[i].tied ? kTiedMargin
                           : run[i].open ? 0.0f
                                         : kRareInWordMargin;
      if (scores[best] - scores[current] <= margin) {
        continue;
      }
      if (scores[best] - model_.LogTotal(context) < kLeastSure) {
        continue;
      }
    }
    run[i].syllable = syllables[best];
  }
}

}  // namespace reading
