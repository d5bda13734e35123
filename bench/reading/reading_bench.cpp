// The reading front-end's speed on one core, beside a reference measured in
// the same run: decoding the same UTF-8 text to UTF-16, which any reading
// must do at least. Also the pinyin table's load time and the memory it
// adds.
//
//   reading_bench [megabytes of text, default 8]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "reader.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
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

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 8.0;

  const long before = ResidentKilobytes();
  const Clock::time_point open_start = Clock::now();
  std::unique_ptr<reading::PinyinTable> table =
      reading::PinyinTable::Open(QINGLI_BUILD_PINYIN_TABLE);
  const double first_load = Seconds(Clock::now() - open_start);
  if (!table) {
    std::fprintf(stderr, "reading_bench: no pinyin table at %s\n", QINGLI_BUILD_PINYIN_TABLE);
    return 1;
  }
  const long added = ResidentKilobytes() - before;
  std::vector<double> loads;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    const auto again = reading::PinyinTable::Open(QINGLI_BUILD_PINYIN_TABLE);
    loads.push_back(Seconds(Clock::now() - start));
  }
  std::sort(loads.begin(), loads.end());
  std::printf("Pinyin table: first load %.1f ms (then median %.1f ms), adds %.1f MB resident\n",
              first_load * 1e3, loads[2] * 1e3, added / 1024.0);

  // The text in lines of a sentence each, as the voice reads it piece by
  // piece.
  std::vector<std::u16string> lines;
  std::size_t bytes = 0;
  std::string utf8;
  for (std::size_t i = 0; bytes < megabytes * 1e6; ++i) {
    const std::string sentence = kSentences[i % std::size(kSentences)];
    bytes += sentence.size();
    utf8 += sentence;
    lines.push_back(*WidenUtf8(sentence));
  }
  std::size_t characters = 0;
  for (const std::u16string& line : lines) {
    characters += line.size();
  }

  const reading::Reader reader(*table);
  double best_read = 1e9;
  double best_decode = 1e9;
  std::size_t units = 0;
  for (int round = 0; round < 3; ++round) {
    Clock::time_point start = Clock::now();
    units = 0;
    for (const std::u16string& line : lines) {
      units += reader.Read(line).size();
    }
    best_read = std::min(best_read, Seconds(Clock::now() - start));

    start = Clock::now();
    const std::optional<std::u16string> decoded = WidenUtf8(utf8);
    best_decode = std::min(best_decode, Seconds(Clock::now() - start));
    if (!decoded || decoded->size() != characters) {
      std::fprintf(stderr, "reading_bench: the reference decode disagrees\n");
      return 1;
    }
  }
  const double mb = bytes / 1e6;
  std::printf(
      "Reading %.1f MB of Chinese text (%.2f M characters, %zu units), best of 3, one core:\n", mb,
      characters / 1e6, units);
  std::printf("  front-end:           %8.1f MB/s  (%.1f M characters/s)\n", mb / best_read,
              characters / 1e6 / best_read);
  std::printf("  reference, UTF-8 decode only: %8.1f MB/s\n", mb / best_decode);
  std::printf("  the front-end takes %.1f times as long as the decode\n", best_read / best_decode);
  // The table is mapped, so the pages the reading touched count too, up to
  // the file's size.
  std::ifstream file(QINGLI_BUILD_PINYIN_TABLE, std::ios::binary | std::ios::ate);
  std::printf("Pinyin table file: %.1f MB, the most its mapping can add to resident memory\n",
              static_cast<double>(file.tellg()) / (1024.0 * 1024.0));
  return 0;
}
