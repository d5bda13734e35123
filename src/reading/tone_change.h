// The tones that 一 and 不 take in speech from the syllable after them
// (一定 yi2, 一起 yi4, 不是 bu2), once every polyphone has its reading.
//
// The third tone before another third tone (你好 ni2 hao3) is not changed
// here: the voice's synthesiser makes that change itself when it speaks
// two third tones together, so the syllables keep their dictionary tones.
#pragma once

#include "han_run.h"

namespace reading {

void ChangeTones(const PinyinTable& table, HanRun& run);

}  // namespace reading
