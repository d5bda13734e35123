#include "voice_data.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// What espeak-ng's data files hold in their headers, as little-endian words.
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 96000;
constexpr std::uint32_t kDictionaryHashSize = 1024;

// The index-th little-endian 32-bit word of a file.
std::optional<std::uint32_t> ReadWord(const fs::path& path, int index) {
  std::ifstream file(path, std::ios::binary);
  unsigned char bytes[4];
  if (!file.seekg(index * 4) || !file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::string DefaultDataPath() {
  if (const char* named = std::getenv("ESPEAK_DATA_PATH"); named != nullptr && *named != '\0') {
    if (IsDirectory(fs::path(named) / "espeak-ng-data")) {
      return (fs::path(named) / "espeak-ng-data").string();
    }
    if (IsDirectory(named)) {
      return named;
    }
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    if (IsDirectory(fs::path(home) / "espeak-ng-data")) {
      return (fs::path(home) / "espeak-ng-data").string();
    }
  }
  return QINGLI_ESPEAK_DATA_DIR;
}

int CheckMandarinData(const std::string& data_path) {
  if (data_path.empty()) {
    return 0;
  }
  const fs::path root(data_path);
  std::error_code error;
  for (const char* file : {"phontab", "phonindex", "phondata", "intonations", "cmn_dict", "en_dict",
                           "lang/sit/cmn-Latn-pinyin", "lang/gmw/en"}) {
    if (!fs::is_regular_file(root / file, error)) {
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
  const std::uintmax_t dictionary_size = fs::file_size(root / "cmn_dict", error);
  const std::optional<std::uint32_t> rules = ReadWord(root / "cmn_dict", 1);
  if (error || ReadWord(root / "cmn_dict", 0) != kDictionaryHashSize || !rules || *rules == 0 ||
      *rules >= dictionary_size) {
    return 0;
  }
  return static_cast<int>(*rate);
}
