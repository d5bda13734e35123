// The polyphones whose reading follows from their neighbours by a rule a
// reader can state: 一行字 hang2, 我得走了 dei3, 跑得快 de5, 快乐地 de5.
// Each rule is one row of a table (context_rules.cpp), and so is each
// family name read its own way after 姓 or before a title (曾先生 zeng1).
#pragma once

#include "han_run.h"

namespace reading {

// Gives each character of run that a rule's context fits the rule's
// reading, and marks it in settled.
void ApplyContextRules(const PinyinTable& table, HanRun& run, std::vector<bool>& settled);

}  // namespace reading
