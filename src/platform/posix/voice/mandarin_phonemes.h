// Mandarin syllables as espeak-ng phonemes, from our own table: espeak-ng's
// pinyin rules change between its releases (1.52 reads jiong, qiong and
// xiong through English rules), so the voice hands it phonemes, whose sound
// each release's Mandarin phoneme table gives alike.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace mandarin_phonemes {

// A syllable and its phonemes in each tone, for espeak-ng's Mandarin
// phoneme table: names separated by '|' so that each reads as written, the
// stress mark "'" before the vowel, and the tone after it (55, 35, 214, 51,
// and 11 for the neutral tone). The third tone is written whole; espeak-ng
// makes it 35 before another third tone and 21 before the others, as it
// does for pinyin text.
struct Syllable {
  std::string_view pinyin;                // without tone, ü written v: "lve"
  std::array<std::string_view, 5> tones;  // tones 1-5
};

// Every syllable the readings use, sorted by pinyin (mandarin_syllables.cpp).
std::span<const Syllable> Syllables();

// The phonemes of a syllable with its tone digit, "huan1" -> "X|'ua55|n";
// empty when the table has no such syllable.
std::string_view Of(std::string_view syllable);

// A Mandarin run as the reading front-end writes it, syllables with tone
// digits separated by spaces and pauses as commas ("ni3 hao3, shi4 jie4"),
// as espeak-ng phoneme input: "[[n|'i214 X|'Au214]], [[s.|'i.51 tS;|'iE51]]".
// A syllable the table lacks is left out.
std::string PhonemeInput(std::string_view pinyin);

}  // namespace mandarin_phonemes
