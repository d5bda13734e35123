// What the front-end says for everyday sentences: polyphones in context,
// the tone changes of 一 and 不, neutral tones, and each kind of number,
// symbol and script that is put into words.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "normalise.h"
#include "reader.h"
#include "reading_data.h"
#include "text/utf.h"

namespace {

// UTF-8 for failure messages.
std::string Utf8(std::u16string_view text) {
  // Each UTF-16 unit is encoded on its own as one to three bytes, with no surrogate pairing, so a
  // character beyond the basic plane comes out as two three-byte sequences; 长 (U+957F), for
  // example, gives E9 95 BF.
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // In the two-byte form the lead byte carries the top five bits and the trail byte the low
      // six: é (U+00E9) gives C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// One expectation: the text to read and the exact SpelledOut string, with syllables separated by
// single spaces and a tone digit on each, 5 for the neutral tone as in "le5".
struct Case {
  const char16_t* text;
  const char* pinyin;  // SpelledOut of the units
};

// Reading data is loaded once for the whole suite and kept in a static shared by every test, so
// opening the files is not repeated for each test.
class ReadingTest : public testing::Test {
 protected:
  // OpenReadingData can leave members empty, so each test checks table, model and simplifier
  // before building a Reader rather than relying on this step.
  static void SetUpTestSuite() { data_ = reading::OpenReadingData(QINGLI_BUILD_DATA_DIR); }
  // Assigning an empty value releases the loaded data after the suite's last test instead of
  // holding it until static destruction.
  static void TearDownTestSuite() { data_ = {}; }

  // A fresh Reader is built on the shared data for each call; EXPECT_EQ lets every case run and
  // report, with the input text shown in UTF-8 on failure.
  void ExpectReadings(std::initializer_list<Case> cases) {
    // An ASSERT here returns only from this helper; that ends the test too, because each caller's
    // body is just this one call.
    ASSERT_TRUE(data_.table && data_.model && data_.simplifier) << QINGLI_BUILD_DATA_DIR;
    // The table is passed by reference and the model and simplifier by address, so all three must
    // outlive this Reader, which the suite-long static ensures.
    const reading::Reader reader(*data_.table, data_.model.get(), &*data_.simplifier);
    for (const Case& c : cases) {
      EXPECT_EQ(reading::SpelledOut(reader.Read(c.text)), c.pinyin) << Utf8(c.text);
    }
  }

  static reading::ReadingData data_;
};

reading::ReadingData ReadingTest::data_;

// Each pair shows one polyphone read by the word it stands in: 长 is chang2 in 长度 but zhang3 in 校长,
// and 行 is hang2 twice in 银行行长.
TEST_F(ReadingTest, PolyphonesTakeTheReadingTheirWordGivesThem) {
  ExpectReadings({
      {u"行走", "xing2 zou3"},
      {u"一行字", "yi4 hang2 zi4"},
      {u"长度", "chang2 du4"},
      {u"校长", "xiao4 zhang3"},
      {u"长大后", "zhang3 da4 hou4"},
      {u"在教室里", "zai4 jiao4 shi4 li3"},
      {u"成绩", "cheng2 ji4"},
      {u"星期", "xing1 qi1"},
      {u"重复", "chong2 fu4"},
      {u"体重", "ti3 zhong4"},
      {u"乐器", "yue4 qi4"},
      {u"娱乐", "yu2 le4"},
      {u"还有", "hai2 you3"},
      {u"归还", "gui1 huan2"},
      {u"觉悟", "jue2 wu4"},
      {u"午觉", "wu3 jiao4"},
      {u"差别", "cha1 bie2"},
      {u"参差", "cen1 ci1"},
      {u"朝代", "chao2 dai4"},
      {u"朝夕", "zhao1 xi1"},
      {u"因为", "yin1 wei4"},
      {u"作为", "zuo4 wei2"},
      {u"种子", "zhong3 zi5"},
      {u"种树", "zhong4 shu4"},
      {u"数字", "shu4 zi4"},
      {u"数钱", "shu3 qian2"},
      {u"首都", "shou3 du1"},
      {u"都来了", "dou1 lai2 le5"},
      {u"得分", "de2 fen1"},
      {u"我得走了", "wo3 dei3 zou3 le5"},
      {u"好奇", "hao4 qi2"},
      {u"好人", "hao3 ren2"},
      {u"头发", "tou2 fa5"},
      {u"发现", "fa1 xian4"},
      {u"调查", "diao4 cha2"},
      {u"空调", "kong1 tiao2"},
      {u"便宜", "pian2 yi5"},
      {u"一杯咖啡，咖喱饭", "yi4 bei1 ka1 fei1 ga1 li2 fan4"},
      {u"方便", "fang1 bian4"},
      {u"处理", "chu3 li3"},
      {u"到处", "dao4 chu4"},
      {u"教书", "jiao1 shu1"},
      {u"教室", "jiao4 shi4"},
      {u"着急", "zhao2 ji2"},
      {u"睡着", "shui4 zhao2"},
      {u"看着", "kan4 zhe5"},
      {u"银行行长出差", "yin2 hang2 hang2 zhang3 chu1 chai1"},
      {u"他跑得很快", "ta1 pao3 de5 hen3 kuai4"},
      {u"孩子们快乐地玩耍", "hai2 zi5 men5 kuai4 le4 de5 wan2 shua3"},
      {u"这块地很大", "zhe4 kuai4 di4 hen3 da4"},
      {u"非常漂亮", "fei1 chang2 piao4 liang5"},
      {u"东西方", "dong1 xi1 fang1"},
      {u"弹古筝", "tan2 gu3 zheng1"},
      {u"子弹", "zi3 dan4"},
      {u"衣服太薄了", "yi1 fu5 tai4 bao2 le5"},
      {u"单薄", "dan1 bo2"},
      {u"量一下", "liang2 yi2 xia4"},
      {u"质量一般", "zhi4 liang4 yi4 ban1"},
  });
}

// A polyphone standing alone, which the dictionary leaves open, read from
// the characters around it.
TEST_F(ReadingTest, PolyphonesStandingAloneAreReadFromTheirContext) {
  ExpectReadings({
      {u"这条路很长", "zhe4 tiao2 lu4 hen3 chang2"},
      {u"这根绳子太长了", "zhe4 gen1 sheng2 zi5 tai4 chang2 le5"},
      {u"这孩子长得真快", "zhe4 hai2 zi5 zhang3 de5 zhen1 kuai4"},
      {u"大家选他为班长", "da4 jia1 xuan3 ta1 wei2 ban1 zhang3"},
      {u"把门关好", "ba3 men2 guan1 hao3"},
  });
}

// A character with nothing around it takes the reading today's standard
// gives it standing alone: the model, with no context to read, keeps it
// (丁 was zheng1, 冒 mo4, 绿 lu4), running text's counts of its readings in
// older words do not decide it (甚 shen2 of 甚么), nor do the neutral tones
// it has in its words (姐姐 jie5, 行李 li5).
TEST_F(ReadingTest, LoneCharactersTakeTheStandardReading) {
  ExpectReadings({
      {u"丁", "ding1"},
      {u"冒", "mao4"},
      {u"绿", "lv4"},
      {u"缩", "suo1"},
      {u"沿", "yan2"},
      {u"甚", "shen4"},
      {u"姐", "jie3"},
      {u"李", "li3"},
      // Where the word list weighs two readings alike, the customary one.
      {u"楷", "kai3"},
      {u"熨", "yun4"},
      {u"疟", "nve4"},
      {u"铛", "dang1"},
  });
}

// The everyday sentences of everyday_cases.tsv, each read as a speaker
// expects; those marked open are reported until they are read right.
TEST_F(ReadingTest, EverydaySentencesReadAsASpeakerExpects) {
  // This test builds its own Reader instead of calling ExpectReadings, because its cases come from
  // a file and open cases are checked the other way round.
  ASSERT_TRUE(data_.table && data_.model && data_.simplifier) << QINGLI_BUILD_DATA_DIR;
  const reading::Reader reader(*data_.table, data_.model.get(), &*data_.simplifier);
  std::ifstream cases(QINGLI_EVERYDAY_CASES);
  ASSERT_TRUE(cases) << QINGLI_EVERYDAY_CASES;
  int read = 0;
  int open = 0;
  // Each line is the text, a tab, the expected spelling, and an optional third field "open"; empty
  // lines and lines starting with # are skipped.
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::vector<std::string> fields;
    // Split at every tab: when no tab is left, find returns npos and substr clamps the count to
    // the rest of the line, so "好\thao3\topen" gives three fields.
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) {
        break;
      }
      from = tab + 1;
    }
    // A line with fewer than two fields stops the whole test, since this ASSERT is in the test
    // body itself.
    ASSERT_GE(fields.size(), 2u) << line;
    // Invalid UTF-8 gives an empty optional, which stops the test at the next line.
    const std::optional<std::u16string> text = WidenUtf8(fields[0]);
    ASSERT_TRUE(text) << line;
    const std::string said = reading::SpelledOut(reader.Read(*text));
    ++read;
    // An open case must still be read wrong; once it comes out right the EXPECT_NE fails, so the
    // mark has to be taken off. Each open case is printed with both spellings either way.
    if (fields.size() > 2 && fields[2] == "open") {
      ++open;
      EXPECT_NE(said, fields[1]) << fields[0] << " is read right now: take off its open mark";
      std::printf("open: %s\n  expected %s\n  read     %s\n", fields[0].c_str(), fields[1].c_str(),
                  said.c_str());
    } else {
      EXPECT_EQ(said, fields[1]) << fields[0];
    }
  }
  // read - open is the number of lines held to EXPECT_EQ; each of them passed only if no failure
  // was reported above.
  std::printf("%d of %d everyday sentences read right\n", read - open, read);
  // Guards against a file that is empty or holds only comments, which would otherwise pass while
  // checking nothing.
  EXPECT_GT(read, 0);
}

// Traditional text is read through its Simplified form, so that its words
// are found: 銀行 is yin2 hang2, not yin2 xing2.
TEST_F(ReadingTest, TraditionalTextReadsAsSimplifiedDoes) {
  // Each expected spelling is the one the Simplified form gets; 乾 shows the split, qian2 in 乾隆 but
  // gan1 in 乾燥.
  ExpectReadings({
      {u"我們去銀行辦事，行長說還要等一會兒",
       "wo3 men5 qu4 yin2 hang2 ban4 shi4 hang2 zhang3 shuo1 hai2 yao4 deng3 yi2 hui4 r5"},
      {u"這個問題很重要", "zhe4 ge4 wen4 ti2 hen3 zhong4 yao4"},
      {u"頭髮長了", "tou2 fa5 chang2 le5"},
      {u"乾隆", "qian2 long2"},
      {u"天氣乾燥", "tian1 qi4 gan1 zao4"},
  });
}

// Characters beyond the basic plane, in words of the basic plane's.
TEST_F(ReadingTest, CharactersBeyondTheBasicPlaneAreRead) {
  // In char16_t literals each of these characters is a surrogate pair, so the reader has to join
  // the two units before it can look the character up.
  ExpectReadings({
      {u"𠮷野家", "ji2 ye3 jia1"},
      {u"𠀀𪚥", "he1 zhe2"},
      {u"𫖳字", "yun1 zi4"},
      // A syllable only such a character has (Extension G).
      {u"𰻞𰻞面", "biang2 biang2 mian4"},
  });
}

// 不 before a fourth tone becomes bu2 and 一 becomes yi2 (不是, 一定), while 一 before other tones is
// yi4; 一 keeps yi1 as an ordinal or at the end of a number (第一, 十一), and both are neutral between
// a doubled verb (看一看, 是不是).
TEST_F(ReadingTest, YiAndBuChangeToneAsSpokenAndParticlesAreNeutral) {
  ExpectReadings({
      {u"不是", "bu2 shi4"},
      {u"不好", "bu4 hao3"},
      {u"一定", "yi2 ding4"},
      {u"一起", "yi4 qi3"},
      {u"一天", "yi4 tian1"},
      {u"第一", "di4 yi1"},
      {u"第一次见面", "di4 yi1 ci4 jian4 mian4"},
      {u"统一的标准", "tong3 yi1 de5 biao1 zhun3"},
      {u"看一看", "kan4 yi5 kan4"},
      {u"是不是", "shi4 bu5 shi4"},
      {u"十一个", "shi2 yi1 ge4"},
      {u"我们的朋友来了吗", "wo3 men5 de5 peng2 you5 lai2 le5 ma5"},
  });
}

// A number's reading depends on what it is: 2 before a measure word is liang3, a four-digit year
// is said digit by digit, and a phone number digit by digit.
TEST_F(ReadingTest, NumbersAreReadAsWhatTheyAre) {
  ExpectReadings({
      {u"2个人", "liang3 ge4 ren2"},
      {u"1005", "yi4 qian1 ling2 wu3"},
      {u"10001", "yi2 wan4 ling2 yi1"},
      {u"100000", "shi2 wan4"},
      {u"2000", "liang3 qian1"},
      {u"1,000,000", "yi4 bai3 wan4"},
      {u"1234.56", "yi4 qian1 er4 bai3 san1 shi2 si4 dian3 wu3 liu4"},
      {u"25%", "bai3 fen1 zhi1 er4 shi2 wu3"},
      {u"2026年", "er4 ling2 er4 liu4 nian2"},
      {u"1998年", "yi1 jiu3 jiu3 ba1 nian2"},
      {u"二〇二六年", "er4 ling2 er4 liu4 nian2"},
      {u"20年", "er4 shi2 nian2"},
      {u"12月11日", "shi2 er4 yue4 shi2 yi1 ri4"},
      {u"2026/12/11", "er4 ling2 er4 liu4 nian2 shi2 er4 yue4 shi2 yi1 ri4"},
      {u"14:30", "shi2 si4 dian3 san1 shi2 fen1"},
      {u"9:00", "jiu3 dian3"},
      {u"￥100", "yi4 bai3 yuan2"},
      {u"100元", "yi4 bai3 yuan2"},
      {u"$5", "wu3 mei3 yuan2"},
      {u"13812345678", "yi1 san1 ba1 yi1 er4 san1 si4 wu3 liu4 qi1 ba1"},
      {u"010-12345678", "ling2 yi1 ling2 yi1 er4 san1 si4 wu3 liu4 qi1 ba1"},
      {u"第2名", "di4 er4 ming2"},
      {u"1/4", "si4 fen1 zhi1 yi1"},
      {u"-5", "fu4 wu3"},
      {u"3-5个", "san1 dao4 wu3 ge4"},
      {u"100，200", "yi4 bai3 er4 bai3"},
  });
}

// 1 stays yi1 in decimals, dates and ordinals, is yao1 in a dialled code, and takes the tone
// change of 一 only where it counts something (1个 yi2, 1km yi4).
TEST_F(ReadingTest, OneInANumberIsTheDigitUnlessItCounts) {
  ExpectReadings({
      {u"1.15", "yi1 dian3 yi1 wu3"},
      {u"1月1日", "yi1 yue4 yi1 ri4"},
      {u"一九九八年", "yi1 jiu3 jiu3 ba1 nian2"},
      {u"比分1:1", "bi3 fen1 yi1 bi3 yi1"},
      {u"10.0.0.1", "yi1 ling2 dian3 ling2 dian3 ling2 dian3 yi1"},
      {u"拨打110", "bo1 da3 yao1 yao1 ling2"},
      {u"一千零一", "yi4 qian1 ling2 yi1"},
      {u"第1名", "di4 yi1 ming2"},
      {u"第100名", "di4 yi4 bai3 ming2"},
      {u"1w", "yi2 wan4"},
      {u"1个", "yi2 ge4"},
      {u"1km", "yi4 gong1 li3"},
      {u"$1", "yi4 mei3 yuan2"},
      {u"一两天", "yi4 liang3 tian1"},
  });
}

// This checks Normalise on its own: the kind of each span and the Chinese text it will be said as,
// such as 110 after 拨打 becoming the code 幺幺零, and the emoji becoming a gap.
TEST(NormaliseTest, SpansSayWhatTheyAre) {
  using enum reading::SpanKind;
  const struct {
    const char16_t* text;
    std::vector<std::pair<reading::SpanKind, std::u32string>> spans;
  } cases[] = {
      {u"拨打110，3 km",
       {{kChinese, U"拨打"},
        {kCode, U"幺幺零"},
        {kPause, U"，"},
        {kNumber, U"三"},
        {kUnit, U"公里"}}},
      {u"2026/12/11 14:30",
       {{kDate, U"二零二六年十二月十一日"}, {kGap, U" "}, {kTime, U"十四点三十分"}}},
      {u"$2 OK", {{kMoney, U"两"}, {kMoney, U"美元"}, {kGap, U" "}, {kLatin, U"OK"}}},
      {u"π×2😀", {{kSymbol, U"派"}, {kSymbol, U"乘"}, {kNumber, U"二"}, {kGap, U" "}}},
  };
  // Normalised can be indexed up to size(), and each element carries kind and said, which are
  // compared in order against the expected list.
  for (const auto& c : cases) {
    const reading::Normalised normalised = reading::Normalise(c.text);
    std::vector<std::pair<reading::SpanKind, std::u32string>> spans;
    for (std::size_t i = 0; i < normalised.size(); ++i) {
      spans.emplace_back(normalised[i].kind, normalised[i].said);
    }
    EXPECT_EQ(spans, c.spans) << Utf8(c.text);
  }
}

// Units and symbols are said in Chinese, Latin words pass through unchanged or with accents
// removed (café to cafe), and emoji are dropped.
TEST_F(ReadingTest, UnitsSymbolsAndOtherScriptsAreSaidOrSkipped) {
  ExpectReadings({
      {u"5km", "wu3 gong1 li3"},
      {u"3 kg", "san1 gong1 jin1"},
      {u"10cm", "shi2 li2 mi3"},
      {u"-3℃", "fu4 san1 she4 shi4 du4"},
      {u"3×4", "san1 cheng2 si4"},
      {u"±2", "zheng4 fu4 er4"},
      {u"①Ⅱ", "yi1 er4"},
      {u"１２３ＡＢＣ", "yi4 bai3 er4 shi2 san1 ABC"},
      {u"π", "pai4"},
      {u"I love you", "I love you"},
      {u"café", "cafe"},
      {u"😀你好🎉", "ni3 hao3"},
      {u"https://www.example.com", "www dian3 example dian3 com"},
      {u"li_ming@mail.cn", "li xia4 hua4 xian4 ming at mail dian3 cn"},
  });
}

TEST_F(ReadingTest, MalformedTextIsPassedOver) {
  ASSERT_NE(data_.table, nullptr);
  // This Reader is built with no simplifier, so the test also covers the two-argument constructor.
  const reading::Reader reader(*data_.table, data_.model.get());
  // The length is given because the literal holds a NUL, which would otherwise end it; the six
  // units are 你, a lone high surrogate, 好, NUL, BEL and a lone low surrogate, and only 你 and 好
  // should be read.
  const std::u16string text(u"你\xD800好\0\x07\xDC00", 6);
  EXPECT_EQ(reading::SpelledOut(reader.Read(text)), "ni3 hao3");
  EXPECT_TRUE(reader.Read(u"").empty());
  EXPECT_TRUE(reader.Read(u"。，！ 😀").empty());
}

// Opening must fail on a missing file and on each of three corruptions of a copy of the real
// model.
TEST(PolyphoneModelTest, RefusesAMissingOrDamagedModel) {
  EXPECT_EQ(reading::PolyphoneModel::Open("/nonexistent/polyphone.model"), nullptr);
  std::ifstream in(QINGLI_BUILD_DATA_DIR "/polyphone.model", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be long enough that both bytes written after the header below lie inside it.
  ASSERT_GT(bytes.size(), sizeof(reading::model::Header) + 2 * reading::model::kCharCount);
  const std::string path = testing::TempDir() + "damaged.model";
  // The temporary ofstream is destroyed, flushing and closing the file, at the end of its
  // statement, so Open reads the whole content.
  const auto write_and_open = [&](const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return reading::PolyphoneModel::Open(path) != nullptr;
  };
  // The unaltered copy must open, so that each rejection below is due to its own corruption and
  // not to the copying.
  EXPECT_TRUE(write_and_open(bytes));
  EXPECT_FALSE(write_and_open(bytes.substr(0, bytes.size() - 1))) << "cut short";
  std::string bad_magic = bytes;
  bad_magic[0] = 'X';
  EXPECT_FALSE(write_and_open(bad_magic));
  std::string bad_row = bytes;
  // The row of U+0000 made one past the embedding's last.
  bad_row[sizeof(reading::model::Header)] = static_cast<char>(0xFF);
  bad_row[sizeof(reading::model::Header) + 1] = static_cast<char>(0xFF);
  EXPECT_FALSE(write_and_open(bad_row));
  // The temporary file is removed only when no ASSERT has stopped the test first.
  std::remove(path.c_str());
}

// The same checks for the pinyin table, plus a damaged syllable and a damaged word index.
TEST(PinyinTableTest, RefusesAMissingOrDamagedTable) {
  EXPECT_EQ(reading::PinyinTable::Open("/nonexistent/pinyin.table"), nullptr);
  std::ifstream in(QINGLI_BUILD_DATA_DIR "/pinyin.table", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The copy must be longer than any of the offsets written below.
  ASSERT_GT(bytes.size(), 1000u);
  const std::string path = testing::TempDir() + "damaged.table";
  const auto write_and_open = [&](const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return reading::PinyinTable::Open(path) != nullptr;
  };
  EXPECT_TRUE(write_and_open(bytes));
  EXPECT_FALSE(write_and_open(bytes.substr(0, bytes.size() - 1))) << "cut short";
  std::string bad_magic = bytes;
  bad_magic[0] = 'X';
  EXPECT_FALSE(write_and_open(bad_magic));
  std::string bad_syllable = bytes;
  // The first syllable after the empty one, "a1" or the like, made markup.
  bad_syllable[sizeof(reading::table::Header) + reading::table::kSyllableBytes] = '<';
  EXPECT_FALSE(write_and_open(bad_syllable));
  std::string bad_index = bytes;
  // The last entry of the word index points past the words.
  const std::size_t index_end =
      sizeof(reading::table::Header) +
      std::size_t{8} * reinterpret_cast<const std::uint32_t*>(bytes.data() + 8)[0] +
      2 * reading::table::kCharCount + 4 * reading::table::kCharCount;
  // The entry's offset is the header size, plus 8 bytes for each of the count stored as a 32-bit
  // value at byte 8 (read in host byte order), plus 6 bytes per character for two per-character
  // arrays.
  bad_index[index_end] = static_cast<char>(0xFF);
  bad_index[index_end + 3] = static_cast<char>(0x7F);
  EXPECT_FALSE(write_and_open(bad_index));
  std::remove(path.c_str());
}

}  // namespace
