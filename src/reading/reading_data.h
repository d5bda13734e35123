// The reading data as it lies in one folder, installed or built: the pinyin
// table, the polyphone model and the tables that put Traditional characters
// into Simplified ones.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pinyin_table.h"
#include "polyphone_model.h"
#include "simplifier.h"

namespace reading {

struct ReadingData {
  std::unique_ptr<PinyinTable> table;  // null when missing or damaged
  std::unique_ptr<PolyphoneModel> model;
  std::optional<Simplifier> simplifier;
};

// Maps or reads what the folder holds; each piece that is missing or
// damaged is left empty.
ReadingData OpenReadingData(const std::string& folder);

}  // namespace reading
