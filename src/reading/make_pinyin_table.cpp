// Builds the compiled pinyin table at build time from a word list (lines
// "words<TAB>syllables<TAB>weight", '#' comments) in Traditional characters,
// which it reads in Simplified characters too through the conversion tables,
// the Unihan readings, and the hand-kept corrections (lines
// "words<TAB>syllables"). Unihan gives the readings of today's mainland
// standard (kTGHZ2013, else kXHC1983), over the Taiwanese ones of the word
// list (星期 qi2, 垃圾 le4 se4), the customary reading (kMandarin) of the
// characters the list lacks or whose readings it weighs alike, and how often
// each reading of a common character is used in running text (kHanyuPinlu,
// counted in a corpus of modern Mandarin), which decides the reading a
// character takes standing alone where the word list, weighing it as a word
// of its own, does not clearly prefer one.
//
// The table holds no reading that a model chose: a word's reading is the
// list's, and the polyphone model reads, in its sentence, only what the
// list leaves open. A model reading a word on its own replaced readings
// that are rare in running text yet right in their word (好吃懒做 hao4,
// 会计 kuai4, 选择 ze2, 乾隆 qian2).
//
//   make_pinyin_table WORDS PHRASES CHARACTERS UNIHAN CORRECTIONS OUTPUT
//
// PHRASES and CHARACTERS are the Traditional-to-Simplified tables that
// Simplifier reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pinyin_table_format.h"
#include "simplifier.h"
#include "text/utf.h"

namespace {

using Readings = std::vector<std::uint16_t>;

// Uses of a character counted in running text below which the counts do
// not tell how often each of its readings is used.
constexpr double kTrustedCount = 300;

// A character of a word whose readings the word list ties is left open to
// the model only where neither reading is clearly the more common (Tied);
// readings are close when each is used at least this share as often as the
// other. The list ties every combination of readings of a word its sources
// give none, and 很长 is chang2, 选择 ze2, whatever the sentence.
constexpr double kTiedShare = 0.5;

// How many times heavier than each other reading the word list must weigh a
// character's reading as a word of its own for it to be the character's
// reading standing alone.
constexpr double kAlonePreference = 2.0;

// Of a word's readings, those the list weighs alike are told apart by how
// often running text reads each character so: the list, from Taiwan, ties
// 夹 jia1 and jia2 and 藏 cang2 and zang4 in their words, where the mainland
// says 夹子 jia1 and 藏有 cang2. Scores this close are even.
constexpr double kEven = 1e-9;

// What a verb can come to after 得 (看得见, 受得了, 差得多), and what comes
// before 得 without being a verb (不得了, 已得到).
constexpr std::u16string_view kComplements = u"了到见出起住过通着清上下来去动完懂开好多透惯";
constexpr std::u16string_view kNotVerbs = u"不一已只才可非";

// Words of place that follow a noun: 箱子里, 桌子上.
constexpr std::u16string_view kPlaceWords = u"里上下中内外前后边旁";

// Decodes well-formed UTF-8 holding only characters of the basic plane;
// false for anything else.
bool DecodeBmp(std::string_view text, std::u16string& out) {
  out.clear();
  for (const char32_t c : DecodeUtf8(text)) {
    if (c == 0xFFFD || c > 0xFFFF) {
      return false;  // ill-formed, or outside the basic plane
    }
    out.push_back(static_cast<char16_t>(c));
  }
  return !out.empty();
}

// A syllable written with a tone mark, "zhōng", in tone-digit form,
// "zhong1"; empty when it is not one.
std::string ToneDigits(std::string_view marked) {
  // The marked vowels, each UTF-8, with their base letter and tone.
  static constexpr struct {
    const char* mark;
    char base;
    char tone;
  } kMarks[] = {
      {"ā", 'a', '1'}, {"á", 'a', '2'}, {"ǎ", 'a', '3'}, {"à", 'a', '4'}, {"ē", 'e', '1'},
      {"é", 'e', '2'}, {"ě", 'e', '3'}, {"è", 'e', '4'}, {"ī", 'i', '1'}, {"í", 'i', '2'},
      {"ǐ", 'i', '3'}, {"ì", 'i', '4'}, {"ō", 'o', '1'}, {"ó", 'o', '2'}, {"ǒ", 'o', '3'},
      {"ò", 'o', '4'}, {"ū", 'u', '1'}, {"ú", 'u', '2'}, {"ǔ", 'u', '3'}, {"ù", 'u', '4'},
      {"ǖ", 'v', '1'}, {"ǘ", 'v', '2'}, {"ǚ", 'v', '3'}, {"ǜ", 'v', '4'}, {"ü", 'v', '5'},
      {"ń", 'n', '2'}, {"ň", 'n', '3'}, {"ǹ", 'n', '4'}, {"ḿ", 'm', '2'},
  };
  std::string letters;
  char tone = '5';
  for (std::size_t i = 0; i < marked.size();) {
    if (marked[i] >= 'a' && marked[i] <= 'z') {
      letters += marked[i++];
      continue;
    }
    bool found = false;
    for (const auto& m : kMarks) {
      if (marked.substr(i).starts_with(m.mark)) {
        letters += m.base;
        tone = m.tone != '5' ? m.tone : tone;
        i += std::string_view(m.mark).size();
        found = true;
        break;
      }
    }
    if (!found) {
      return {};
    }
  }
  return letters + tone;
}

// A syllable with a vowel: the voice has no sound for the bare nasals of
// interjections (嗯 ng2, 呣 m2, 噷 hm5), and reads those characters by
// their other readings.
bool IsVoiced(std::string_view s) {
  return s.find_first_of("aeiouv") != std::string_view::npos;
}

bool IsSyllable(std::string_view s) {
  if (s.size() < 2 || s.size() >= reading::table::kSyllableBytes) {
    return false;
  }
  const char tone = s.back();
  return tone >= '1' && tone <= '5' &&
         std::all_of(s.begin(), s.end() - 1, [](char c) { return c >= 'a' && c <= 'z'; });
}

class Builder {
 public:
  Builder() { syllables_.push_back(""); }

  // Adds one line of the word list, given in both scripts. A character
  // that Simplified writes differently keeps its reading under both forms,
  // so that Traditional text is read too.
  void AddListed(const std::string& traditional, const std::string& simplified) {
    std::u16string chars;
    Readings readings;
    double weight = 0;
    if (!Parse(simplified, chars, readings, &weight)) {
      return;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
      readings[i] = Mainland(chars[i], readings[i]);
    }
    if (chars.size() == 1) {
      char_weights_[chars[0]][readings[0]] += weight;
      total_weight_ += weight;
      std::u16string original;
      if (Parse(traditional, original, readings, &weight) && original != chars) {
        readings[0] = Mainland(original[0], readings[0]);
        char_weights_[original[0]][readings[0]] += weight;
      }
      return;
    }
    // 一 and 不 are listed with the tone they take in each word; their tone
    // is worked out from the neighbours when reading, as for any other use.
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == u'一') {
        readings[i] = Intern("yi1");
      } else if (chars[i] == u'不') {
        readings[i] = Intern("bu4");
      }
    }
    double& best = word_candidates_[chars][readings];
    best = std::max(best, weight);
    total_weight_ += weight;
  }

  // A line of the Unihan readings; they must all come before the word list.
  void AddUnihan(const std::string& line) {
    std::istringstream fields(line);
    std::string code;
    std::string field;
    std::string values;
    if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t') ||
        !std::getline(fields, values, '\t') || !code.starts_with("U+")) {
      return;
    }
    const unsigned long c = std::strtoul(code.c_str() + 2, nullptr, 16);
    if (c >= reading::table::kCharCount) {
      // Beyond the basic plane, the one reading Unihan gives first.
      const std::string syllable = ToneDigits(values.substr(0, values.find(' ')));
      if (field == "kMandarin" && c <= 0x10FFFF && IsSyllable(syllable) && IsVoiced(syllable)) {
        supplementary_text_[static_cast<char32_t>(c)] = syllable;
      }
      return;
    }
    const auto ch = static_cast<char16_t>(c);
    if (field == "kHanyuPinlu") {
      // "hái(5894) huán(103)"
      std::istringstream entries(values);
      for (std::string entry; entries >> entry;) {
        const std::size_t open = entry.find('(');
        const std::string syllable = ToneDigits(entry.substr(0, open));
        if (open != std::string::npos && IsSyllable(syllable) && IsVoiced(syllable)) {
          usage_text_[ch][syllable] += std::atof(entry.c_str() + open + 1);
          known_text_[ch].insert(syllable);
        }
      }
      return;
    }
    if (field == "kMandarin") {
      const std::string syllable = ToneDigits(values.substr(0, values.find(' ')));
      if (IsSyllable(syllable) && IsVoiced(syllable)) {
        unihan_reading_[ch] = Intern(syllable);
      }
      return;
    }
    // "0453.060:hé 0455.130:hè": the page and place, then the reading.
    const bool current = field == "kTGHZ2013";
    if (!current && (field != "kXHC1983" || mainland_from_current_.contains(ch))) {
      return;
    }
    Readings& mainland = mainland_[ch];
    if (current && !mainland_from_current_.contains(ch)) {
      mainland.clear();
      mainland_from_current_.insert(ch);
    }
    std::istringstream entries(values);
    for (std::string entry; entries >> entry;) {
      const std::string syllable = ToneDigits(entry.substr(entry.find(':') + 1));
      if (IsSyllable(syllable) && IsVoiced(syllable)) {
        mainland.push_back(Intern(syllable));
      }
    }
  }

  // Every reading either dictionary gives a character, kept whichever of
  // them the mainland readings come from: 晟 is chéng alone today, shèng
  // in names.
  void AddDictionaryReadings(const std::string& line) {
    std::istringstream fields(line);
    std::string code;
    std::string field;
    std::string values;
    if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t') ||
        !std::getline(fields, values, '\t') || !code.starts_with("U+") ||
        (field != "kTGHZ2013" && field != "kXHC1983")) {
      return;
    }
    const unsigned long c = std::strtoul(code.c_str() + 2, nullptr, 16);
    if (c >= reading::table::kCharCount) {
      return;
    }
    std::istringstream entries(values);
    for (std::string entry; entries >> entry;) {
      const std::string syllable = ToneDigits(entry.substr(entry.find(':') + 1));
      if (IsSyllable(syllable) && IsVoiced(syllable)) {
        known_text_[static_cast<char16_t>(c)].insert(syllable);
      }
    }
  }

  bool AddCorrection(const std::string& line, int number) {
    std::u16string chars;
    Readings readings;
    const std::size_t tab = line.find('\t');
    const auto first = DecodeUtf8(std::string_view(line).substr(0, tab));
    std::string syllable = tab == std::string::npos ? "" : line.substr(tab + 1);
    syllable.erase(syllable.find_last_not_of(" \r") + 1);
    if (first.size() == 1 && first.front() >= reading::table::kCharCount && IsSyllable(syllable)) {
      supplementary_text_[first.front()] = syllable;
      return true;
    }
    if (!Parse(line, chars, readings, nullptr)) {
      std::cerr << "corrections line " << number << ": not \"words<TAB>syllables\"\n";
      return false;
    }
    if (chars.size() == 1) {
      corrected_chars_[chars[0]] = readings[0];
    } else {
      corrected_words_[chars] = readings;
    }
    return true;
  }

  bool Write(const std::string& path) {
    ResolveReadings();
    for (const auto& [c, syllable] : unihan_reading_) {
      if (!char_weights_.contains(c)) {
        char_weights_[c][Mainland(c, syllable)] = 1;
      }
    }
    // Counted use in running text decides where there is a count; the word
    // list's weights where there is not.
    std::map<char16_t, std::map<std::uint16_t, double>> usage = char_weights_;
    for (const auto& [c, counts] : usage_) {
      usage[c] = counts;
    }
    // A neutral tone counted there is the character's in its words (姐姐
    // jie5, 行李 li5), which the dictionary reads already; alone it has a
    // full tone, the word list's where running text counts none (李 li3).
    // The particles, neutral alone, are kept by hand.
    std::vector<std::uint16_t> char_reading(reading::table::kCharCount, 0);
    for (const auto& [c, weights] : usage) {
      std::map<std::uint16_t, double> full_tones;
      for (const auto& [syllable, weight] : weights) {
        if (Tone(syllable) != '5') {
          full_tones[syllable] = weight;
        }
      }
      const auto listed = char_weights_.find(c);
      char_reading[c] = Customary(c, !full_tones.empty()             ? full_tones
                                     : listed != char_weights_.end() ? listed->second
                                                                     : weights);
    }
    // A character's reading standing alone is the one the word list gives
    // it as a word of its own, where the list clearly prefers one of
    // several: running text counts a character inside its words too, which
    // the dictionary reads already, and so 长 counts mostly as zhang3 (校长,
    // 成长) though 很长 and 长长的 say chang2.
    for (const auto& [c, weights] : char_weights_) {
      if (const auto alone = AloneReading(weights); alone != 0) {
        char_reading[c] = alone;
      }
    }
    // And it is one today's mainland standard gives the character: running
    // text counted 甚 mostly as shen2, in the 甚么 of older books, which
    // the standard writes 什么 and reads 甚 only shen4.
    for (std::uint32_t c = 0; c < reading::table::kCharCount; ++c) {
      if (char_reading[c] != 0) {
        char_reading[c] = Mainland(static_cast<char16_t>(c), char_reading[c]);
      }
    }
    for (const auto& [c, syllable] : corrected_chars_) {
      char_reading[c] = syllable;
    }
    std::vector<std::uint32_t> first_reading(reading::table::kCharCount + 1, 0);
    std::vector<reading::table::Reading> char_readings;
    for (std::uint32_t c = 0; c < reading::table::kCharCount; ++c) {
      first_reading[c] = static_cast<std::uint32_t>(char_readings.size());
      const auto ch = static_cast<char16_t>(c);
      std::set<std::uint16_t> all;
      if (const auto found = known_.find(ch); found != known_.end()) {
        all = found->second;
      }
      if (const auto listed = usage.find(ch); listed != usage.end()) {
        for (const auto& [syllable, weight] : listed->second) {
          all.insert(syllable);
        }
      }
      if (char_reading[c] == 0) {
        continue;
      }
      all.insert(char_reading[c]);
      // Shares come from the counts of running text only, where there are
      // enough of them: the word list's weights leave out the readings it
      // does not list, and a few uses may all have one reading.
      const auto counted = usage_.find(ch);
      double total = 0;
      if (counted != usage_.end()) {
        for (const auto& [syllable, count] : counted->second) {
          total += count;
        }
      }
      const auto share = [&](std::uint16_t syllable) -> std::uint16_t {
        if (counted == usage_.end() || total < kTrustedCount ||
            !counted->second.contains(syllable)) {
          return 0;
        }
        return static_cast<std::uint16_t>(counted->second.at(syllable) / total *
                                          reading::table::kShareScale);
      };
      char_readings.push_back({char_reading[c], share(char_reading[c])});
      const std::size_t first = char_readings.size();
      for (const std::uint16_t syllable : all) {
        if (syllable != char_reading[c]) {
          char_readings.push_back({syllable, share(syllable)});
        }
      }
      std::stable_sort(char_readings.begin() + static_cast<std::ptrdiff_t>(first),
                       char_readings.end(),
                       [](const auto& a, const auto& b) { return a.share > b.share; });
    }
    first_reading[reading::table::kCharCount] = static_cast<std::uint32_t>(char_readings.size());
    std::vector<std::uint16_t> char_cost(reading::table::kCharCount, reading::table::kMaxCost);
    for (const auto& [c, weights] : char_weights_) {
      double weight = 0;
      for (const auto& [syllable, w] : weights) {
        weight += w;
      }
      char_cost[c] = Cost(weight);
    }
    std::map<std::u16string, Readings> words;
    std::map<std::u16string, std::uint16_t> word_cost;
    // The characters to which the word list gives more than one reading in
    // a word, all equally likely: it leaves them open, or tied (OpenAt).
    std::map<std::u16string, std::vector<std::uint8_t>> word_open;
    for (const auto& [chars, candidates] : word_candidates_) {
      words[chars] = Choose(chars, candidates, words);
      KeepNeutralOfPlace(chars, words);
      // Where Choose settled a tie by a neutral tone or a reading kept by
      // hand, the character is settled.
      word_open[chars] = OpenAt(chars, candidates, words[chars]);
      SettleByShorterWords(chars, words, word_open[chars]);
      ReadPotentialComplement(chars, words[chars], word_open[chars]);
      for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto alone = corrected_chars_.find(chars[i]);
        if (Tone(words[chars][i]) == '5' ||
            (alone != corrected_chars_.end() && alone->second == words[chars][i])) {
          word_open[chars][i] = reading::table::kSettled;
        }
      }
      double weight = 0;
      for (const auto& [readings, w] : candidates) {
        weight = std::max(weight, w);
      }
      word_cost[chars] = Cost(weight);
    }
    for (const auto& [chars, readings] : corrected_words_) {
      words[chars] = readings;
      word_cost.emplace(chars, Cost(1));
      word_open[chars].assign(chars.size(), reading::table::kKept);
    }
    // A corrected word also ends the longer words that end with it:
    // 非常漂亮 as 漂亮, but 东西方 is not 东西.
    for (auto& [chars, readings] : words) {
      for (std::size_t start = 1; start + 1 < chars.size(); ++start) {
        const auto corrected = corrected_words_.find(chars.substr(start));
        if (corrected != corrected_words_.end()) {
          std::copy(corrected->second.begin(), corrected->second.end(),
                    readings.begin() + static_cast<std::ptrdiff_t>(start));
          std::fill(word_open[chars].begin() + static_cast<std::ptrdiff_t>(start),
                    word_open[chars].end(), reading::table::kKept);
          break;
        }
      }
      // And a corrected word's readings carry into the longer words that
      // start with it: 喜欢你 as 喜欢 (huan5), 孤儿院 as 孤儿 (er2), 济宁市
      // as 济宁 (ji3). A longer word in which the same characters are
      // another word is kept by hand (东西方, east and west; 便宜行事).
      if (corrected_words_.contains(chars)) {
        continue;
      }
      for (std::size_t length = chars.size() - 1; length >= 2; --length) {
        const auto corrected = corrected_words_.find(chars.substr(0, length));
        if (corrected == corrected_words_.end()) {
          continue;
        }
        std::copy(corrected->second.begin(), corrected->second.end(), readings.begin());
        std::fill(word_open[chars].begin(),
                  word_open[chars].begin() + static_cast<std::ptrdiff_t>(length),
                  reading::table::kKept);
        break;
      }
    }

    std::vector<std::uint32_t> first_word(reading::table::kCharCount + 1, 0);
    std::vector<reading::table::Word> entries;
    std::u16string word_chars;
    Readings word_readings;
    std::vector<std::uint8_t> word_open_chars;
    for (const auto& [chars, readings] : words) {
      word_open_chars.insert(word_open_chars.end(), word_open[chars].begin(),
                             word_open[chars].end());
      entries.push_back({static_cast<std::uint32_t>(word_chars.size()),
                         static_cast<std::uint16_t>(chars.size()), word_cost[chars]});
      word_chars += chars;
      word_readings.insert(word_readings.end(), readings.begin(), readings.end());
      ++first_word[chars[0] + 1u];
    }
    for (std::size_t c = 1; c < first_word.size(); ++c) {
      first_word[c] += first_word[c - 1];
    }

    reading::table::Header header{};
    std::copy(std::begin(reading::table::kMagic), std::end(reading::table::kMagic), header.magic);
    header.syllable_count = static_cast<std::uint32_t>(syllables_.size());
    header.word_count = static_cast<std::uint32_t>(entries.size());
    header.char_units = static_cast<std::uint32_t>(word_chars.size());
    header.reading_count = static_cast<std::uint32_t>(char_readings.size());
    header.supplementary_count = static_cast<std::uint32_t>(supplementary_.size());
    std::vector<reading::table::SupplementaryChar> supplementary;
    for (const auto& [c, syllable] : supplementary_) {
      supplementary.push_back({static_cast<std::uint32_t>(c), syllable, Cost(1)});
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto put = [&out](const void* data, std::size_t bytes) {
      out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    };
    put(&header, sizeof header);
    for (const std::string& syllable : syllables_) {
      char padded[reading::table::kSyllableBytes] = {};
      std::copy(syllable.begin(), syllable.end(), padded);
      put(padded, sizeof padded);
    }
    put(char_reading.data(), char_reading.size() * sizeof(std::uint16_t));
    put(char_cost.data(), char_cost.size() * sizeof(std::uint16_t));
    put(first_word.data(), first_word.size() * sizeof(std::uint32_t));
    put(first_reading.data(), first_reading.size() * sizeof(std::uint32_t));
    put(supplementary.data(), supplementary.size() * sizeof(reading::table::SupplementaryChar));
    put(entries.data(), entries.size() * sizeof(reading::table::Word));
    put(word_chars.data(), word_chars.size() * sizeof(char16_t));
    put(word_readings.data(), word_readings.size() * sizeof(std::uint16_t));
    put(char_readings.data(), char_readings.size() * sizeof(reading::table::Reading));
    put(word_open_chars.data(), word_open_chars.size());
    out.close();
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      return false;
    }
    std::cout << "pinyin table: " << char_weights_.size() << " characters, " << supplementary.size()
              << " beyond the basic plane, " << entries.size() << " words\n";
    return true;
  }

 private:
  bool Parse(const std::string& line, std::u16string& chars, Readings& readings, double* weight) {
    if (line.empty() || line[0] == '#') {
      return false;
    }
    std::istringstream fields(line);
    std::string word;
    std::string spelled;
    if (!std::getline(fields, word, '\t') || !std::getline(fields, spelled, '\t') ||
        !DecodeBmp(word, chars)) {
      return false;
    }
    std::istringstream syllables(spelled);
    readings.clear();
    for (std::string syllable; syllables >> syllable;) {
      if (!IsSyllable(syllable)) {
        return false;
      }
      readings.push_back(Intern(syllable));
    }
    if (readings.size() != chars.size() || chars.size() > 64) {
      return false;
    }
    if (weight != nullptr) {
      std::string figure;
      *weight = std::getline(fields, figure, '\t') ? std::atof(figure.c_str()) : 0;
    }
    return true;
  }

  void ResolveReadings() {
    const auto id = [&](const std::string& syllable) -> std::uint16_t {
      const auto found = syllable_index_.find(syllable);
      return found != syllable_index_.end() ? found->second : 0;
    };
    for (const auto& [c, counts] : usage_text_) {
      for (const auto& [syllable, count] : counts) {
        if (const std::uint16_t s = id(syllable); s != 0) {
          usage_[c][s] += count;
        }
      }
    }
    for (const auto& [c, syllables] : known_text_) {
      for (const std::string& syllable : syllables) {
        if (const std::uint16_t s = id(syllable); s != 0) {
          known_[c].insert(s);
        }
      }
    }
    // A character beyond the basic plane has only its Unihan reading, which
    // may be a syllable no other character uses (𰻞 biang2): it is kept, and
    // the voice's table of syllables has it.
    for (const auto& [c, syllable] : supplementary_text_) {
      supplementary_[c] = Intern(syllable);
    }
  }

  // A word and a place word after it keeps the word's neutral tones: the
  // list reads 箱子里 zi3, where 箱子 is zi5. Only before a place word, since
  // a longer word may be another word (东西方 is not 东西).
  void KeepNeutralOfPlace(const std::u16string& chars,
                          std::map<std::u16string, Readings>& words) const {
    if (chars.size() < 3 || kPlaceWords.find(chars.back()) == std::u16string_view::npos) {
      return;
    }
    const std::u16string head = chars.substr(0, chars.size() - 1);
    auto shorter = corrected_words_.find(head);
    if (shorter == corrected_words_.end()) {
      shorter = words.find(head);
      if (shorter == words.end()) {
        return;
      }
    }
    Readings& readings = words[chars];
    for (std::size_t i = 0; i < shorter->second.size(); ++i) {
      if (LighterOf(shorter->second[i], readings[i])) {
        readings[i] = shorter->second[i];
      }
    }
  }

  // A character the list leaves open in a word is tied, kept unless the
  // model is much surer, where a shorter word that the longer one starts or
  // ends with gives it one reading, and the longer took it: 很高兴 ties
  // xing1 and xing4, 高兴 is xing4.
  void SettleByShorterWords(const std::u16string& chars,
                            const std::map<std::u16string, Readings>& words,
                            std::vector<std::uint8_t>& open) const {
    const Readings& chosen = words.at(chars);
    const auto settle = [&](const Readings& shorter, std::size_t start) {
      for (std::size_t i = 0; i < shorter.size(); ++i) {
        if (open[start + i] == reading::table::kOpen && chosen[start + i] == shorter[i]) {
          open[start + i] = reading::table::kTied;
        }
      }
    };
    for (std::size_t length = chars.size() - 1; length >= 2; --length) {
      const auto found = word_candidates_.find(chars.substr(0, length));
      if (found != word_candidates_.end()) {
        if (const Readings* likeliest = Likeliest(found->second); likeliest != nullptr) {
          settle(*likeliest, 0);
        }
        break;
      }
    }
    for (std::size_t start = 1; start + 2 <= chars.size(); ++start) {
      const auto found = word_candidates_.find(chars.substr(start));
      if (found != word_candidates_.end()) {
        if (const Readings* likeliest = Likeliest(found->second); likeliest != nullptr) {
          settle(*likeliest, start);
        }
        break;
      }
    }
  }

  // 得 between a verb and what it can come to is the neutral de5: 看得见,
  // 受得了, 行得通. The list, from Taiwan, reads many such words de2. Not
  // after a word that is not a verb (不得已, 已得到), nor in names (彼得堡,
  // 所得税), which end in something else.
  void ReadPotentialComplement(const std::u16string& chars, Readings& readings,
                               std::vector<std::uint8_t>& open) {
    if (chars.size() != 3 || chars[1] != u'得' ||
        kComplements.find(chars[2]) == std::u16string_view::npos ||
        kNotVerbs.find(chars[0]) != std::u16string_view::npos) {
      return;
    }
    readings[1] = Intern("de5");
    open[1] = reading::table::kSettled;
    if (chars[2] == u'了') {
      readings[2] = Intern("liao3");  // 受得了
      open[2] = reading::table::kSettled;
    }
  }

  // Whether syllable a is syllable b said with the neutral tone, which a
  // shorter word's a carries into the longer word's b: 箱子 zi5 into 箱子里.
  bool LighterOf(std::uint16_t a, std::uint16_t b) const {
    return Tone(a) == '5' && Letters(a) == Letters(b);
  }

  // Whether two readings of a word have neutral tones at the same places.
  bool SameNeutrals(const Readings& a, const Readings& b) const {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if ((Tone(a[i]) == '5') != (Tone(b[i]) == '5')) {
        return false;
      }
    }
    return true;
  }

  // A word's one likeliest reading in the list; null where several tie.
  static const Readings* Likeliest(const std::map<Readings, double>& candidates) {
    const Readings* best = nullptr;
    double top = -1;
    bool tied = false;
    for (const auto& [readings, weight] : candidates) {
      tied = weight == top || (tied && weight < top);
      if (weight > top) {
        top = weight;
        best = &readings;
      }
    }
    return tied ? nullptr : best;
  }

  // For each character of a word, kOpen where the word's likeliest readings
  // differ there and neither of the two is clearly the more common (Tied),
  // kTied where they differ and Choose took the commoner.
  std::vector<std::uint8_t> OpenAt(const std::u16string& chars,
                                   const std::map<Readings, double>& candidates,
                                   const Readings& chosen) const {
    double top = 0;
    for (const auto& [readings, weight] : candidates) {
      top = std::max(top, weight);
    }
    std::vector<std::uint8_t> open(chosen.size(), 0);
    for (const auto& [readings, weight] : candidates) {
      if (weight < top) {
        continue;
      }
      for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i] != chosen[i] && open[i] != reading::table::kOpen) {
          open[i] = Tied(chars[i], readings[i], chosen[i]) ? reading::table::kOpen
                                                           : reading::table::kTied;
        }
      }
    }
    return open;
  }

  std::uint16_t Intern(const std::string& syllable) {
    auto [it, added] =
        syllable_index_.emplace(syllable, static_cast<std::uint16_t>(syllables_.size()));
    if (added) {
      syllables_.push_back(syllable);
    }
    return it->second;
  }

  // The reading a word list's weights clearly prefer among more than one,
  // at least kAlonePreference times as heavy as any other; 0 if none is.
  static std::uint16_t AloneReading(const std::map<std::uint16_t, double>& weights) {
    if (weights.size() < 2) {
      return 0;
    }
    const std::uint16_t heaviest = Heaviest(weights);
    for (const auto& [syllable, weight] : weights) {
      if (syllable != heaviest && weight * kAlonePreference > weights.at(heaviest)) {
        return 0;
      }
    }
    return heaviest;
  }

  // The heaviest of c's readings; where others weigh the same, the one
  // Unihan calls the customary reading on the mainland (kMandarin): the word
  // list weighs 楷 jie1 and kai3, and 熨 yu4 and yun4, alike, which leaves
  // no other sign of what the character says alone.
  std::uint16_t Customary(char16_t c, const std::map<std::uint16_t, double>& weights) const {
    const std::uint16_t heaviest = Heaviest(weights);
    const auto customary = unihan_reading_.find(c);
    if (customary == unihan_reading_.end()) {
      return heaviest;
    }
    const auto found = weights.find(Mainland(c, customary->second));
    return found != weights.end() && found->second >= weights.at(heaviest) * (1 - kEven)
               ? found->first
               : heaviest;
  }

  static std::uint16_t Heaviest(const std::map<std::uint16_t, double>& weights) {
    return std::max_element(weights.begin(), weights.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }

  // Whether neither of c's readings a and b is clearly the more common, so
  // that the model is to choose between them in the sentence: they are used
  // about as often as each other (each at least kTiedShare as often as the
  // other) by the word list's weights and by the counts of running text
  // where it counts c, or the two clearly prefer different ones. 挑 tiao1
  // and tiao3 weigh the same in the list, but running text says tiao1 three
  // times as often; the list, from Taiwan, prefers 悄 qiao3, running text
  // qiao1.
  bool Tied(char16_t c, std::uint16_t a, std::uint16_t b) const {
    const auto close = [](double x, double y) {
      return x >= kTiedShare * y && y >= kTiedShare * x;
    };
    if (!close(Share(c, a), Share(c, b)) && usage_.find(c) == usage_.end()) {
      return false;
    }
    const auto counted = usage_.find(c);
    if (counted == usage_.end()) {
      return true;
    }
    const auto count = [&](std::uint16_t s) {
      const auto found = counted->second.find(s);
      return found != counted->second.end() ? found->second : 0.0;
    };
    const bool close_in_list = close(Share(c, a), Share(c, b));
    const bool close_in_text = close(count(a), count(b));
    return close_in_list ? close_in_text
                         : !close_in_text && (Share(c, a) > Share(c, b)) != (count(a) > count(b));
  }

  // The share of c's uses with a full tone that running text counts read
  // as syllable; 0 where it counts none. Neutral tones have their own rule
  // in Choose.
  double TextShare(char16_t c, std::uint16_t syllable) const {
    const auto counted = usage_.find(c);
    if (counted == usage_.end() || Tone(syllable) == '5') {
      return 0;
    }
    double total = 0;
    for (const auto& [s, count] : counted->second) {
      total += Tone(s) == '5' ? 0 : count;
    }
    const auto found = counted->second.find(syllable);
    return total > 0 && found != counted->second.end() ? found->second / total : 0;
  }

  // The share of c's uses read as syllable.
  double Share(char16_t c, std::uint16_t syllable) const {
    const auto it = char_weights_.find(c);
    if (it == char_weights_.end()) {
      return 0;
    }
    double total = 0;
    for (const auto& [s, w] : it->second) {
      total += w;
    }
    const auto found = it->second.find(syllable);
    return total > 0 && found != it->second.end() ? found->second / total : 0;
  }

  // The reading as today's mainland standard has it: a reading the standard
  // does not give the character becomes the standard's reading with the
  // same letters (期 qi2 to qi1), else its first (垃 le4 to la1). Neutral
  // tones stay: the standard lists only the tones of characters alone.
  std::uint16_t Mainland(char16_t c, std::uint16_t syllable) const {
    const auto found = mainland_.find(c);
    if (found == mainland_.end() || found->second.empty() || Tone(syllable) == '5' ||
        std::find(found->second.begin(), found->second.end(), syllable) != found->second.end()) {
      return syllable;
    }
    const std::string_view letters =
        std::string_view(syllables_[syllable]).substr(0, syllables_[syllable].size() - 1);
    for (const std::uint16_t standard : found->second) {
      if (std::string_view(syllables_[standard]).starts_with(letters) &&
          syllables_[standard].size() == letters.size() + 1) {
        return standard;
      }
    }
    return found->second.front();
  }

  // A weight of zero counts as one: every listed word is possible.
  std::uint16_t Cost(double weight) const {
    const double cost =
        std::log(total_weight_ / std::max(weight, 1.0)) * reading::table::kCostScale;
    return static_cast<std::uint16_t>(
        std::clamp(cost, 1.0, static_cast<double>(reading::table::kMaxCost - 1)));
  }

  char Tone(std::uint16_t syllable) const { return syllables_[syllable].back(); }
  // Whether running text counts c read as syllable.
  bool Counted(char16_t c, std::uint16_t syllable) const {
    const auto counted = usage_.find(c);
    return counted != usage_.end() && counted->second.contains(syllable);
  }

  // The syllable without its tone: "fu" of fu5.
  std::string_view Letters(std::uint16_t syllable) const {
    const std::string& text = syllables_[syllable];
    return std::string_view(text).substr(0, text.size() - 1);
  }

  // The heaviest reading of a word. The word list gives a word that its
  // sources list without a reading every combination of its characters'
  // readings at one weight; such a tie is settled by how commonly each
  // character has each reading, a neutral last syllable (头发 fa5, 种子
  // zi5) is preferred, since the list has it only where it is heard, and so
  // are the reading of a shorter word it starts with and the reading a
  // character has standing alone.
  Readings Choose(const std::u16string& chars, const std::map<Readings, double>& candidates,
                  const std::map<std::u16string, Readings>& chosen) const {
    // The longest shorter word this one starts with, chosen already since
    // the words go in order of their characters: 教室里 reads as 教室.
    const Readings* prefix = nullptr;
    for (std::size_t length = chars.size() - 1; length >= 2 && prefix == nullptr; --length) {
      const auto found = chosen.find(chars.substr(0, length));
      prefix = found != chosen.end() ? &found->second : nullptr;
    }
    // The longest shorter word this one ends with, where the list gives it
    // one likeliest reading: 听音乐 reads as 音乐.
    const Readings* suffix = nullptr;
    for (std::size_t start = 1; start + 2 <= chars.size() && suffix == nullptr; ++start) {
      const auto found = word_candidates_.find(chars.substr(start));
      suffix = found != word_candidates_.end() ? Likeliest(found->second) : nullptr;
    }
    double top = 0;
    for (const auto& [readings, weight] : candidates) {
      top = std::max(top, weight);
    }
    const Readings* best = nullptr;
    double best_score = -1;
    double best_in_text = -1;
    for (const auto& [readings, weight] : candidates) {
      if (weight < top) {
        continue;
      }
      double score = 0;
      double in_text = 0;
      for (std::size_t i = 0; i < chars.size(); ++i) {
        score += Share(chars[i], readings[i]);
        in_text += TextShare(chars[i], readings[i]);
      }
      // Of readings tied in the list, the one ending in a neutral tone is
      // how the word is said: the same syllable said lightly (衣服 fu5),
      // erhua (嗓门儿 r5), or a particle that running text counts (慢慢地
      // de5). A neutral ending that running text never counts is a
      // colloquial reading (颜色 se4, not shai5). The words in which 儿 is
      // a child, said in full (女儿 er2), are kept by hand.
      const std::uint16_t last = readings.back();
      const bool lighter =
          std::any_of(candidates.begin(), candidates.end(), [&](const auto& other) {
            return other.second >= top && Letters(other.first.back()) == Letters(last) &&
                   Tone(other.first.back()) != '5';
          });
      if (Tone(last) == '5' &&
          (lighter || syllables_[last] == "r5" || Counted(chars.back(), last))) {
        score += 1;
      }
      if (prefix != nullptr) {
        for (std::size_t i = 0; i < prefix->size(); ++i) {
          score += (*prefix)[i] == readings[i] ? 2 : 0;
        }
      }
      if (suffix != nullptr) {
        const std::size_t start = chars.size() - suffix->size();
        for (std::size_t i = 0; i < suffix->size(); ++i) {
          score += (*suffix)[i] == readings[start + i] ? 2 : 0;
        }
      }
      // A word listed with every combination is an ordinary compound, in
      // which a character reads as it does standing alone: 数钱 shu3.
      for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto alone = corrected_chars_.find(chars[i]);
        if (alone != corrected_chars_.end() && alone->second == readings[i]) {
          score += 1;
        }
      }
      // Running text tells apart only what the list leaves even, between
      // full tones: it does not count the neutral tones of words.
      const bool even =
          best != nullptr && std::abs(score - best_score) <= kEven && SameNeutrals(readings, *best);
      if (even && std::abs(in_text - best_in_text) > kEven ? in_text > best_in_text
                                                           : score > best_score) {
        best_score = score;
        best_in_text = in_text;
        best = &readings;
      }
    }
    return *best;
  }

  std::vector<std::string> syllables_;
  std::unordered_map<std::string, std::uint16_t> syllable_index_;
  std::map<char16_t, std::map<std::uint16_t, double>> char_weights_;
  std::map<std::u16string, std::map<Readings, double>> word_candidates_;
  std::map<char16_t, std::uint16_t> corrected_chars_;
  double total_weight_ = 0;
  std::map<char16_t, std::uint16_t> unihan_reading_;
  // Readings from the Unihan fields that add to what the table had, as
  // text until every source is read; ResolveReadings keeps those of the
  // syllables the word list and the characters' own readings use, which
  // the voice can say.
  std::map<char16_t, std::map<std::string, double>> usage_text_;
  std::map<char16_t, std::set<std::string>> known_text_;
  std::map<char32_t, std::string> supplementary_text_;
  std::map<char16_t, std::map<std::uint16_t, double>> usage_;
  std::map<char16_t, std::set<std::uint16_t>> known_;
  // The reading of each character beyond the basic plane that has one.
  std::map<char32_t, std::uint16_t> supplementary_;
  std::map<char16_t, Readings> mainland_;
  std::set<char16_t> mainland_from_current_;
  std::map<std::u16string, Readings> corrected_words_;
};

// The line in Simplified characters; "" when it is not well-formed UTF-8,
// which leaves it out of the table.
std::string Simplified(const reading::Simplifier& simplifier, const std::string& line) {
  const std::u32string code_points = DecodeUtf8(line);
  if (code_points.find(U'\uFFFD') != std::u32string::npos) {
    return {};
  }
  return EncodeUtf8(simplifier.Convert(code_points));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: make_pinyin_table WORDS PHRASES CHARACTERS UNIHAN CORRECTIONS OUTPUT\n";
    return 2;
  }
  std::ifstream words(argv[1]);
  std::ifstream phrases(argv[2]);
  std::ifstream characters(argv[3]);
  std::ifstream unihan(argv[4]);
  std::ifstream corrections(argv[5]);
  if (!words || !phrases || !characters || !unihan || !corrections) {
    std::cerr << "make_pinyin_table: cannot read its input\n";
    return 1;
  }
  std::string error;
  const auto simplifier = reading::Simplifier::Load(phrases, characters, error);
  if (!simplifier) {
    std::cerr << "make_pinyin_table: " << error << "\n";
    return 1;
  }
  Builder builder;
  for (std::string line; std::getline(unihan, line);) {
    builder.AddUnihan(line);
    builder.AddDictionaryReadings(line);
  }
  for (std::string line; std::getline(words, line);) {
    builder.AddListed(line, Simplified(*simplifier, line));
  }
  int number = 0;
  for (std::string line; std::getline(corrections, line);) {
    ++number;
    if (!line.empty() && line[0] != '#' && !builder.AddCorrection(line, number)) {
      return 1;
    }
  }
  return builder.Write(argv[6]) ? 0 : 1;
}
