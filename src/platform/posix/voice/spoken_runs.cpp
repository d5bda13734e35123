/*
 * Turns the reading front-end's units into runs for the synthesiser, and holds the process's one
 * reader. SpokenRuns groups consecutive units by voice, joining words with spaces and turning each
 * pause into a comma on the run before it. MandarinReader opens the reading data on its first
 * call, from beside the installed program or else from the build tree, and keeps both the data and
 * the reader in function statics for the life of the process.
 */
#include "spoken_runs.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "reading_data.h"

namespace {

// Installed, the reading data is in <prefix>/share/qingli-tts beside
// <prefix>/bin; in the build tree, where the build put it.
reading::ReadingData OpenInstalledData() {
  // /proc/self/exe names the running program; if it cannot be read, only the build directory is
  // tried.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    reading::ReadingData data = reading::OpenReadingData(
        (program.parent_path().parent_path() / "share/qingli-tts").string());
    // Data without a table counts as not installed, and the build directory is tried next.
    if (data.table) {
      return data;
    }
  }
  return reading::OpenReadingData(QINGLI_BUILD_DATA_DIR);
}

}  // namespace

std::vector<SpokenRun> SpokenRuns(const reading::Units& units) {
  std::vector<SpokenRun> runs;
  for (const reading::Unit& unit : units) {
    // A pause before any run is dropped, since there is no run yet to carry its comma.
    if (unit.kind == reading::UnitKind::kPause) {
      if (!runs.empty()) {
        runs.back().text += ',';
      }
      continue;
    }
    const synthesizer::Voice voice = unit.kind == reading::UnitKind::kSyllable
                                         ? synthesizer::Voice::kMandarin
                                         : synthesizer::Voice::kEnglish;
    // Units ni3, hao3, a pause and hello give two runs: Mandarin "ni3 hao3," and English "hello".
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
  // The load happens once, on the first call, and concurrent first calls wait for it; data is
  // constructed before reader, so it is destroyed after it.
  static const reading::ReadingData data = OpenInstalledData();
  static const std::unique_ptr<reading::Reader> reader =
      data.table ? std::make_unique<reading::Reader>(*data.table, data.model.get(),
                                                     data.simplifier ? &*data.simplifier : nullptr)
                 : nullptr;
  return reader.get();
}
