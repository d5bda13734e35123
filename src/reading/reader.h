// Reads text the way a Mandarin speaker reads it aloud: numbers, symbols
// and other scripts are put into words, Chinese is cut into words and given
// each word's reading, and 一 and 不 take the tone their neighbours give
// them.
#pragma once

#include <optional>
#include <string_view>

#include "pinyin_table.h"
#include "polyphone_model.h"
#include "polyphones.h"
#include "simplifier.h"
#include "reading_unit.h"

namespace reading {

class Reader {
 public:
  // Without a model, a polyphone the dictionary leaves open takes its
  // commonest reading; without a simplifier, a Traditional character is
  // read alone, never as part of a word.
  explicit Reader(const PinyinTable& table, const PolyphoneModel* model = nullptr,
                  const Simplifier* simplifier = nullptr);

  // Any text, well-formed or not: unpaired surrogates, control characters
  // and characters with nothing to say (emoji, pictographs) are passed over.
  Units Read(std::u16string_view text) const;

 private:
  const PinyinTable& table_;
  std::optional<PolyphoneStage> polyphones_;
  const Simplifier* simplifier_;
};

}  // namespace reading
