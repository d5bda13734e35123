#include "reader.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "context_rules.h"
#include "normalise.h"
#include "tone_change.h"

namespace reading {
namespace {

// Reads runs of Chinese characters into syllables, stage by stage: the
// dictionary's words, the rules of context, the polyphone model for what
// both leave open, then the tone changes of 一 and 不.
class RunReader {
 public:
  RunReader(const PinyinTable& table, const PolyphoneStage* polyphones,
            const Simplifier* simplifier, Units& out)
      : table_(table), polyphones_(polyphones), simplifier_(simplifier), out_(out) {}

  // Traditional text is read as its Simplified form, which the
  // dictionary's words are written in: 銀行 as 银行. A run with no
  // character of Traditional text alone is taken as Simplified already,
  // since converting would change it (乾隆 is not 干隆). Converts the run
  // at [begin, end) of text in place.
  void Simplify(std::u32string& text, std::size_t begin, std::size_t end) const {
    const std::u32string_view run = std::u32string_view(text).substr(begin, end - begin);
    if (simplifier_ == nullptr || std::none_of(run.begin(), run.end(), [&](char32_t c) {
          return simplifier_->IsTraditionalOnly(c);
        })) {
      return;
    }
    const std::u32string simplified = simplifier_->Convert(run);
    // Some rare characters simplify to ones beyond what the table reads
    // (頵 to U+2B5B3); they keep the reading of their Traditional form.
    for (std::size_t i = 0; i < simplified.size(); ++i) {
      if (table_.CharReading(simplified[i]) != 0) {
        text[begin + i] = simplified[i];
      }
    }
  }

  // Reads the run at [begin, end) of text, the whole text being read, as
  // Simplify left it; ones[i] tells what text[i] is when it is a 一 (see
  // One).
  void Read(std::u32string_view text, std::size_t begin, std::size_t end,
            const std::vector<One>& ones) {
    Segment(text.substr(begin, end - begin), std::span(ones).subspan(begin, end - begin));
    settled_.assign(chars_.size(), false);
    ApplyContextRules(table_, chars_, settled_);
    if (polyphones_ != nullptr) {
      polyphones_->Decide(chars_, settled_, text, begin);
    }
    ChangeTones(table_, chars_);
    for (const HanChar& c : chars_) {
      if (const std::string_view syllable = table_.Text(c.syllable); !syllable.empty()) {
        out_.push_back({UnitKind::kSyllable, std::string(syllable)});
      }
    }
  }

 private:
  // The likeliest words that cover the run (the least total cost), the
  // longer first word among equals, each with the reading the table gives.
  void Segment(std::u32string_view run, std::span<const One> ones) {
    // The dictionary's words are all of the basic plane.
    units_.clear();
    for (const char32_t c : run) {
      units_.push_back(c < 0x10000 ? static_cast<char16_t>(c) : u'\0');
    }
    const std::u16string_view words = units_;
    const std::size_t n = run.size();
    cost_.assign(n + 1, 0);
    length_.assign(n + 1, 1);
    readings_.assign(n + 1, {});
    open_.assign(n + 1, {});
    std::vector<std::uint64_t>& cost = cost_;
    std::vector<std::size_t>& length = length_;
    std::vector<std::span<const Syllable>>& readings = readings_;
    for (std::size_t i = n; i-- > 0;) {
      cost[i] = cost[i + 1] + table_.CharCost(run[i]);
      table_.WordsAt(words.substr(i),
                     [&](std::size_t len, std::span<const Syllable> word,
                         std::span<const std::uint8_t> open, std::uint16_t word_cost) {
                       if (cost[i + len] + word_cost <= cost[i]) {
                         cost[i] = cost[i + len] + word_cost;
                         length[i] = len;
                         readings[i] = word;
                         open_[i] = open;
                       }
                     });
    }
    chars_.clear();
    for (std::size_t i = 0; i < n;) {
      if (length[i] == 1) {
        chars_.push_back(
            {run[i], table_.CharReading(run[i]), true, false, false, false, false, ones[i]});
        ++i;
        continue;
      }
      for (std::size_t k = 0; k < length[i]; ++k) {
        chars_.push_back({run[i + k], readings[i][k], false, k + 1 == length[i],
                          open_[i][k] == table::kOpen, open_[i][k] == table::kTied,
                          open_[i][k] == table::kKept, ones[i + k]});
      }
      i += length[i];
    }
  }

  const PinyinTable& table_;
  const PolyphoneStage* polyphones_;
  const Simplifier* simplifier_;
  Units& out_;
  std::u16string units_;
  HanRun chars_;
  std::vector<bool> settled_;
  // The segmentation's working rows, kept from run to run.
  std::vector<std::uint64_t> cost_;
  std::vector<std::size_t> length_;
  std::vector<std::span<const Syllable>> readings_;
  std::vector<std::span<const std::uint8_t>> open_;
};

void AddPause(Units& units) {
  if (!units.empty() && units.back().kind != UnitKind::kPause) {
    units.push_back({UnitKind::kPause, {}});
  }
}

}  // namespace

std::string SpelledOut(const Units& units) {
  std::string line;
  for (const Unit& unit : units) {
    if (unit.kind == UnitKind::kPause) {
      continue;
    }
    if (!line.empty()) {
      line += ' ';
    }
    line += unit.text;
  }
  return line;
}

Reader::Reader(const PinyinTable& table, const PolyphoneModel* model, const Simplifier* simplifier)
    : table_(table), simplifier_(simplifier) {
  if (model != nullptr) {
    polyphones_.emplace(table, *model);
  }
}

Units Reader::Read(std::u16string_view text) const {
  const Normalised spans = Normalise(text);
  // What is read, in order, each at [begin, end) of the spans' text: runs
  // of Chinese text and of the words of numbers, dates, money and units,
  // which read as one run so that 2个 segments as 两个 (signs and Latin
  // words part runs); Latin words; pauses.
  struct Piece {
    SpanKind kind;  // kChinese for a run
    std::size_t begin;
    std::size_t end;
  };
  std::vector<Piece> pieces;
  std::vector<One> ones(spans.Text().size(), One::kInText);
  std::size_t at = 0;
  std::size_t run_begin = 0;
  const auto end_run = [&](std::size_t end) {
    if (end > run_begin) {
      pieces.push_back({SpanKind::kChinese, run_begin, end});
    }
    run_begin = end;
  };
  for (std::size_t s = 0; s < spans.size(); ++s) {
    const Span span = spans[s];
    const std::size_t begin = at;
    at += span.said.size();
    switch (span.kind) {
      case SpanKind::kLatin:
      case SpanKind::kPause:
        end_run(begin);
        pieces.push_back({span.kind, begin, at});
        run_begin = at;
        break;
      case SpanKind::kGap:
        end_run(begin);
        run_begin = at;
        break;
      default:
        if (span.kind == SpanKind::kSymbol) {
          end_run(begin);
        }
        for (std::size_t i = 0; i < span.said.size(); ++i) {
          if (span.said[i] == U'一') {
            ones[begin + i] = OneIn(span, i);
          }
        }
        if (span.kind == SpanKind::kSymbol) {
          end_run(at);
        }
    }
  }
  end_run(at);

  Units units;
  RunReader han(table_, polyphones_ ? &*polyphones_ : nullptr, simplifier_, units);
  // Every run is simplified before any is read, so that the polyphone
  // model reads the runs after a character as they are read too.
  std::u32string said = spans.Text();
  for (const Piece& piece : pieces) {
    if (piece.kind == SpanKind::kChinese) {
      han.Simplify(said, piece.begin, piece.end);
    }
  }
  for (const Piece& piece : pieces) {
    switch (piece.kind) {
      case SpanKind::kChinese:
        han.Read(said, piece.begin, piece.end, ones);
        break;
      case SpanKind::kLatin:
        units.push_back(
            {UnitKind::kLatin, std::string(said.begin() + static_cast<std::ptrdiff_t>(piece.begin),
                                           said.begin() + static_cast<std::ptrdiff_t>(piece.end))});
        break;
      default:
        AddPause(units);
    }
  }
  while (!units.empty() && units.back().kind == UnitKind::kPause) {
    units.pop_back();
  }
  return units;
}

}  // namespace reading
