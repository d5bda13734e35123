#include "spoken_runs.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Installed, the reading data is in <prefix>/share/qingli-tts beside
// <prefix>/bin; in the build tree, where the build put it.
template <typename Data>
std::unique_ptr<Data> OpenInstalled(const char* name, const char* built) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    auto data =
        Data::Open((program.parent_path().parent_path() / "share/qingli-tts" / name).string());
    if (data) {
      return data;
    }
  }
  return Data::Open(built);
}

}  // namespace

std::vector<SpokenRun> SpokenRuns(const reading::Units& units) {
  std::vector<SpokenRun> runs;
  for (const reading::Unit& unit : units) {
    if (unit.kind == reading::UnitKind::kPause) {
      if (!runs.empty()) {
        runs.back().text += ',';
      }
      continue;
    }
    const synthesizer::Voice voice = unit.kind == reading::UnitKind::kSyllable
                                         ? synthesizer::Voice::kMandarin
                                         : synthesizer::Voice::kEnglish;
    if (runs.empty() || runs.back().voice != voice) {
      runs.push_back({voice, {}});
    } else {
      runs.back().text += ' ';
    }
    runs.back().text += unit.text;
  }
  return runs;
}

const reading::Reader* MandarinReader() {
  static const std::unique_ptr<reading::PinyinTable> table =
      OpenInstalled<reading::PinyinTable>("pinyin.table", QINGLI_BUILD_PINYIN_TABLE);
  static const std::unique_ptr<reading::PolyphoneModel> model =
      OpenInstalled<reading::PolyphoneModel>("polyphone.model", QINGLI_BUILD_POLYPHONE_MODEL);
  static const std::unique_ptr<reading::Reader> reader =
      table ? std::make_unique<reading::Reader>(*table, model.get()) : nullptr;
  return reader.get();
}
