#include "synthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "mandarin_phonemes.h"

namespace synthesizer {
namespace {

std::mutex espeak_mutex;
bool initialised = false;  // espeak_ng_Initialize succeeded
int sample_rate = 0;       // set once the Mandarin voice is loaded
const SampleConsumer* current_consumer = nullptr;
bool stopped = false;
Voice current_voice = Voice::kMandarin;

// espeak-ng's Mandarin voice, whose phoneme table and pitch our syllables'
// phonemes are written for; its English voice reads Latin words.
constexpr const char* kVoiceNames[] = {"cmn-latn-pinyin", "en"};

// Tests of what the voice says name a file in QINGLI_VOICE_TRACE; every run
// handed to espeak-ng is appended to it as "voice<TAB>text", a Mandarin run
// as the pinyin whose syllables' phonemes espeak-ng is given.
void Trace(const std::string& text, Voice voice) {
  static const char* const path = std::getenv("QINGLI_VOICE_TRACE");
  if (path != nullptr && *path != '\0') {
    std::ofstream(path, std::ios::app)
        << kVoiceNames[static_cast<int>(voice)] << '\t' << text << '\n';
  }
}

// espeak-ng calls back with about this much audio at a time, which bounds
// how late a stop request is noticed.
constexpr int kBufferMilliseconds = 20;

int OnSamples(short* samples, int count, espeak_EVENT*) {
  if (samples == nullptr || count <= 0 || current_consumer == nullptr) {
    return 0;
  }
  if (!(*current_consumer)(
          std::span<const std::int16_t>(samples, static_cast<std::size_t>(count)))) {
    stopped = true;
    return 1;
  }
  return 0;
}

}  // namespace

int Load(const std::string& data_path) {
  std::lock_guard lock(espeak_mutex);
  if (sample_rate > 0) {
    return sample_rate;
  }
  if (!initialised) {
    espeak_ng_InitializePath(data_path.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
      return 0;
    }
    initialised = true;
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMilliseconds, nullptr) !=
        ENS_OK) {
      return 0;
    }
    espeak_SetSynthCallback(OnSamples);
  }
  if (espeak_ng_SetVoiceByName(kVoiceNames[static_cast<int>(Voice::kMandarin)]) != ENS_OK) {
    return 0;
  }
  current_voice = Voice::kMandarin;
  sample_rate = espeak_ng_GetSampleRate();
  return sample_rate;
}

bool Synthesize(const std::string& text, Voice voice, const SampleConsumer& consumer) {
  std::lock_guard lock(espeak_mutex);
  if (sample_rate <= 0) {
    return true;
  }
  // Switching costs under a millisecond once both voices have been used.
  if (voice != current_voice) {
    if (espeak_ng_SetVoiceByName(kVoiceNames[static_cast<int>(voice)]) != ENS_OK) {
      return true;
    }
    current_voice = voice;
  }
  Trace(text, voice);
  current_consumer = &consumer;
  stopped = false;
  // Mandarin as phonemes from our own syllable table, whatever pinyin rules
  // this espeak-ng release has; English as plain UTF-8 text, in which no
  // markup and no phoneme input is interpreted. The end pause keeps the
  // natural break between consecutive pieces.
  const bool mandarin = voice == Voice::kMandarin;
  const std::string input = mandarin ? mandarin_phonemes::PhonemeInput(text) : text;
  espeak_ng_Synthesize(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                       espeakCHARS_UTF8 | espeakENDPAUSE | (mandarin ? espeakPHONEMES : 0), nullptr,
                       nullptr);
  current_consumer = nullptr;
  return !stopped;
}

}  // namespace synthesizer
