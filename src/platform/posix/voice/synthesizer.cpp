#include "synthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <mutex>

namespace synthesizer {
namespace {

std::mutex espeak_mutex;
bool initialised = false;  // espeak_ng_Initialize succeeded
int sample_rate = 0;       // set once the Mandarin voice is loaded
const SampleConsumer* current_consumer = nullptr;
bool stopped = false;

// espeak-ng calls back with about this much audio at a time, which bounds
// how late a stop request is noticed.
constexpr int kBufferMilliseconds = 20;

// What espeak-ng's data files hold in their headers, as little-endian words.
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 96000;
constexpr std::uint32_t kDictionaryHashSize = 1024;

// The index-th little-endian 32-bit word of a file.
std::optional<std::uint32_t> ReadWord(const std::filesystem::path& path, int index) {
  std::ifstream file(path, std::ios::binary);
  unsigned char bytes[4];
  if (!file.seekg(index * 4) || !file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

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

std::string DefaultDataPath() {
  std::lock_guard lock(espeak_mutex);
  espeak_ng_InitializePath(nullptr);
  const char* path = nullptr;
  espeak_Info(&path);
  return path != nullptr ? path : "";
}

int CheckMandarinData(const std::string& data_path) {
  if (data_path.empty()) {
    return 0;
  }
  const std::filesystem::path root(data_path);
  std::error_code error;
  for (const char* file :
       {"phontab", "phonindex", "phondata", "intonations", "cmn_dict", "lang/sit/cmn"}) {
    if (!std::filesystem::is_regular_file(root / file, error)) {
      return 0;
    }
  }
  // The phoneme data and its index open with the same data version; the
  // phoneme data then gives its sample rate.
  const std::optional<std::uint32_t> version = ReadWord(root / "phondata", 0);
  const std::optional<std::uint32_t> rate = ReadWord(root / "phondata", 1);
  if (!version || ReadWord(root / "phonindex", 0) != version || !rate || *rate < kLowestRate ||
      *rate > kHighestRate) {
    return 0;
  }
  // A compiled dictionary opens with the size of its hash table and the
  // offset of its rules, which lie within the file.
  const std::uintmax_t dictionary_size = std::filesystem::file_size(root / "cmn_dict", error);
  const std::optional<std::uint32_t> rules = ReadWord(root / "cmn_dict", 1);
  if (error || ReadWord(root / "cmn_dict", 0) != kDictionaryHashSize || !rules || *rules == 0 ||
      *rules >= dictionary_size) {
    return 0;
  }
  return static_cast<int>(*rate);
}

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
  if (espeak_ng_SetVoiceByName("cmn") != ENS_OK) {
    return 0;
  }
  sample_rate = espeak_ng_GetSampleRate();
  return sample_rate;
}

bool Synthesize(const std::string& text, const SampleConsumer& consumer) {
  std::lock_guard lock(espeak_mutex);
  if (sample_rate <= 0) {
    return true;
  }
  current_consumer = &consumer;
  stopped = false;
  // Plain UTF-8 text: no markup and no phoneme input is interpreted. The
  // end pause keeps the natural break between consecutive pieces.
  espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                       espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
  current_consumer = nullptr;
  return !stopped;
}

}  // namespace synthesizer
