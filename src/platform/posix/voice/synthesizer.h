// espeak-ng, the Mandarin synthesiser behind every voice in the process.
// It lives in the voice output module (voice_output.h), which the voice
// loads on its own thread.
//
// espeak-ng keeps its state in globals and cannot be shut down and started
// again in one process (its shutdown never returns in the version we ship
// against), so it is loaded once, by the first voice created, and kept. Its
// calls are serialised here; each voice synthesises on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace synthesizer {

// Loads espeak-ng from data_path with the Mandarin voice, unless it
// is loaded already; slow enough to keep off the user-interface thread.
// Returns its sample rate, or 0 when it cannot be loaded.
int Load(const std::string& data_path);

// Receives each buffer of samples as it is synthesised; returning false
// stops the synthesis.
using SampleConsumer = std::function<bool(std::span<const std::int16_t>)>;

// The two voices the front-end's units are read with.
enum class Voice {
  kMandarin,  // pinyin with tone digits: "ni3 hao3, shi4 jie4."
  kEnglish,   // Latin words: "hello world."
};

// Synthesises one run of the front-end's output in the voice it needs, at
// the normal rate. Returns false when the consumer stopped it. Only the
// front-end's output may come here: a Mandarin run reaches espeak-ng as the
// phonemes of its syllables (mandarin_phonemes.h), an English run as plain
// text.
bool Synthesize(const std::string& text, Voice voice, const SampleConsumer& consumer);

}  // namespace synthesizer
