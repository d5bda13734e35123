// The reading front-end's speed on one core, beside a reference measured in
// the same run: decoding the same UTF-8 text to UTF-16, which any reading
// must do at least. Also the pinyin table's load time and the memory it
// adds, and, given the folder of the public polyphone benchmark's dev split
// (dev.sent, dev.lb), the share of its polyphones read right and the speed
// on its sentences.
//
//   reading_bench [--dev FOLDER] [megabytes of everyday text, default 8]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader.h"
#include "reading_data.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The processor time this thread has used: on a machine that other work
// keeps busy, the time the reading itself took.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Resident memory of this process in kB.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::atol(line.c_str() + 6);
    }
  }
  return 0;
}

// Everyday text: sentences with polyphones, numbers and a few Latin words.
constexpr const char* kSentences[] = {
    "欢迎使用本工具。请把想听的文字输入或粘贴到这个框里，再按“朗读”，电脑会用普通话读给你听。",
    "音量可在0到100之间调节，速度也能随时改变；按“暂停”可以停下，按“恢复”接着读。",
    "银行行长昨天出差去了上海，会议定在2026年12月11日下午14:30开始。",
    "这家店的东西很便宜，一斤苹果只要5元，比上个月便宜了25%。",
    "我得走了，孩子还在学校等我，我们明天再一起去看一看那个新开的博物馆吧。",
    "他在一家互联网公司做工程师，每天用Python和C++写代码，工作很忙但是很快乐。",
};

// A reading's time beside the reference decode's, best of three rounds.
struct Throughput {
  double megabytes;
  double characters;  // millions
  double read_seconds;
  double decode_seconds;
};

std::optional<Throughput> Measure(const reading::Reader& reader,
                                  const std::vector<std::u16string>& lines) {
  std::string utf8;
  std::size_t characters = 0;
  for (const std::u16string& line : lines) {
    utf8 += *NarrowUtf16(line);
    characters += line.size();
  }
  Throughput result{utf8.size() / 1e6, characters / 1e6, 1e9, 1e9};
  for (int round = 0; round < 3; ++round) {
    double start = ThreadSeconds();
    std::size_t units = 0;
    for (const std::u16string& line : lines) {
      units += reader.Read(line).size();
    }
    result.read_seconds = std::min(result.read_seconds, ThreadSeconds() - start);

    start = ThreadSeconds();
    const std::optional<std::u16string> decoded = WidenUtf8(utf8);
    result.decode_seconds = std::min(result.decode_seconds, ThreadSeconds() - start);
    if (!decoded || decoded->size() != characters || units == 0) {
      return std::nullopt;
    }
  }
  return result;
}

void Print(const char* what, const Throughput& t) {
  std::printf("%s: %.1f MB (%.2f M characters), best of 3, processor time on one core\n", what,
              t.megabytes, t.characters);
  std::printf("  front-end:                    %8.1f MB/s  (%.1f M characters/s)\n",
              t.megabytes / t.read_seconds, t.characters / t.read_seconds);
  std::printf("  reference, UTF-8 decode only: %8.1f MB/s\n", t.megabytes / t.decode_seconds);
  std::printf("  the front-end takes %.1f times as long as the decode\n",
              t.read_seconds / t.decode_seconds);
}

bool IsHan(char16_t c) {
  return c >= 0x3400 && c <= 0x9FFF;
}

// The marks a scored sentence may hold besides Chinese characters.
bool IsScoredMark(char16_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         std::u16string_view(u"《》“”‘’、—…·「」『』〈〉").find(c) != std::u16string_view::npos;
}

// A reading as the benchmark writes it ("lu:4", "le0"), as the table does.
std::string TableSpelling(std::string reading) {
  if (const std::size_t at = reading.find("u:"); at != std::string::npos) {
    reading = reading.substr(0, at) + "v" + reading.substr(at + 2);
  }
  if (!reading.empty() && reading.back() == '0') {
    reading.back() = '5';
  }
  return reading;
}

// One sentence of the benchmark: the text, which of its Chinese characters
// is marked, and that character's reading.
struct Marked {
  std::u16string text;
  std::size_t han_index;
  std::string reading;
};

// The dev split's sentences made only of Chinese characters and marks,
// where the n-th character's syllable is the n-th one read.
std::vector<Marked> ReadDevSplit(const std::string& folder) {
  std::ifstream sentences(folder + "/dev.sent");
  std::ifstream labels(folder + "/dev.lb");
  std::vector<Marked> marked;
  std::string sentence;
  std::string label;
  while (std::getline(sentences, sentence) && std::getline(labels, label)) {
    const std::optional<std::u16string> wide = WidenUtf8(sentence);
    if (!wide) {
      continue;
    }
    Marked m{{}, 0, TableSpelling(label.substr(0, label.find_last_not_of(" \r") + 1))};
    bool found = false;
    bool scored = true;
    for (const char16_t c : *wide) {
      if (c == u'\u2581') {
        found = true;
        continue;
      }
      scored = scored && (IsHan(c) || IsScoredMark(c));
      m.han_index += !found && IsHan(c) ? 1 : 0;
      m.text += c;
    }
    if (found && scored) {
      marked.push_back(std::move(m));
    }
  }
  return marked;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dev_folder;
  double megabytes = 8.0;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--dev" && i + 1 < argc) {
      dev_folder = argv[++i];
    } else {
      megabytes = std::atof(argv[i]);
    }
  }

  const long before = ResidentKilobytes();
  const Clock::time_point open_start = Clock::now();
  std::unique_ptr<reading::PinyinTable> table =
      reading::PinyinTable::Open(QINGLI_BUILD_DATA_DIR "/pinyin.table");
  const double first_load = Seconds(Clock::now() - open_start);
  if (!table) {
    std::fprintf(stderr, "reading_bench: no pinyin table at %s\n",
                 QINGLI_BUILD_DATA_DIR "/pinyin.table");
    return 1;
  }
  const long added = ResidentKilobytes() - before;
  std::vector<double> loads;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    const auto again = reading::PinyinTable::Open(QINGLI_BUILD_DATA_DIR "/pinyin.table");
    loads.push_back(Seconds(Clock::now() - start));
  }
  std::sort(loads.begin(), loads.end());
  std::printf("Pinyin table: first load %.1f ms (then median %.1f ms), adds %.1f MB resident\n",
              first_load * 1e3, loads[2] * 1e3, added / 1024.0);
  // The polyphone model and the Traditional-to-Simplified tables, loaded
  // as the voice loads them.
  const long before_rest = ResidentKilobytes();
  const Clock::time_point rest_start = Clock::now();
  const reading::ReadingData data = reading::OpenReadingData(QINGLI_BUILD_DATA_DIR);
  if (!data.model || !data.simplifier) {
    std::fprintf(stderr, "reading_bench: no polyphone model or simplifier in %s\n",
                 QINGLI_BUILD_DATA_DIR);
    return 1;
  }
  std::printf(
      "Pinyin table, polyphone model and Traditional-to-Simplified tables together: load %.1f ms, "
      "add %.1f MB resident\n",
      Seconds(Clock::now() - rest_start) * 1e3, (ResidentKilobytes() - before_rest) / 1024.0);
  const reading::Reader reader(*data.table, data.model.get(), &*data.simplifier);

  // The text in lines of a sentence each, as the voice reads it piece by
  // piece.
  std::vector<std::u16string> lines;
  for (std::size_t i = 0, bytes = 0; bytes < megabytes * 1e6; ++i) {
    const std::string sentence = kSentences[i % std::size(kSentences)];
    bytes += sentence.size();
    lines.push_back(*WidenUtf8(sentence));
  }
  const std::optional<Throughput> everyday = Measure(reader, lines);
  if (!everyday) {
    std::fprintf(stderr, "reading_bench: the reference decode disagrees\n");
    return 1;
  }
  Print("Everyday sentences", *everyday);

  if (!dev_folder.empty()) {
    const std::vector<Marked> dev = ReadDevSplit(dev_folder);
    std::size_t right = 0;
    std::size_t misaligned = 0;
    std::vector<std::u16string> dev_lines;
    for (const Marked& m : dev) {
      std::vector<std::string> syllables;
      for (const reading::Unit& unit : reader.Read(m.text)) {
        if (unit.kind == reading::UnitKind::kSyllable) {
          syllables.push_back(unit.text);
        }
      }
      const auto han = static_cast<std::size_t>(std::count_if(m.text.begin(), m.text.end(), IsHan));
      if (syllables.size() != han) {
        ++misaligned;
      } else if (syllables[m.han_index] == m.reading) {
        ++right;
      }
      dev_lines.push_back(m.text);
    }
    const std::optional<Throughput> dev_speed = Measure(reader, dev_lines);
    if (dev.empty() || !dev_speed) {
      std::fprintf(stderr, "reading_bench: no dev split in %s\n", dev_folder.c_str());
      return 1;
    }
    Print("The polyphone benchmark's dev split", *dev_speed);
    std::printf("  polyphones read right: %.2f%% (%zu of %zu), misaligned %zu\n",
                100.0 * right / dev.size(), right, dev.size(), misaligned);
  }
  // The table and the model are mapped, so the pages the reading touched
  // count too, up to the files' sizes.
  std::ifstream table_file(QINGLI_BUILD_DATA_DIR "/pinyin.table", std::ios::binary | std::ios::ate);
  std::ifstream model_file(QINGLI_BUILD_DATA_DIR "/polyphone.model",
                           std::ios::binary | std::ios::ate);
  std::printf(
      "Resident after reading: %.1f MB; the pinyin table's file %.1f MB and the model's\n"
      "  %.1f MB are the most their mappings can add\n",
      ResidentKilobytes() / 1024.0, static_cast<double>(table_file.tellg()) / (1024.0 * 1024.0),
      static_cast<double>(model_file.tellg()) / (1024.0 * 1024.0));
  return 0;
}
