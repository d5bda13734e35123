#include "context_rules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace reading {
namespace {

// Where the character stands in the run's words.
enum class Standing {
  kAlone,             // a word of its own
  kAloneOrWordEnd,    // a word of its own or the end of a longer one
  kAloneOrOpen,       // a word of its own or one its word leaves open
  kAloneOrWordStart,  // a word of its own or the start of a longer one
};

// A character's reading where its context fits. An empty set of
// characters before allows any; a character in not_before rules it out.
struct ContextRule {
  char32_t c;
  const char* reading;
  Standing standing;
  std::u32string_view before;       // the character before is one of these
  std::u32string_view not_before;   // and none of these
  bool after_longer_word;           // the character before ends a longer word
  bool needs_before;                // something comes before, in the run
  bool needs_after;                 // something comes after, in the run
  std::u32string_view after = U"";  // the character after is one of these
  bool last = false;                // nothing comes after, in the run
};

// Counts before a measure word (一行字, 两行).
constexpr std::u32string_view kCounts = U"一二两三四五六七八九十几每";
// Who must do something: 我得走了.
constexpr std::u32string_view kSubjects = U"我你他她它咱您们还就也都总";
// Who something is done for: 为他高兴, 为我们着想, 为别人.
constexpr std::u32string_view kPersons = U"我你您他她咱别";
// What comes before 地 as land (这块地, 那片地) rather than as a particle.
constexpr std::u32string_view kBeforeLand = U"块片亩这那些";

// Instruments played by plucking or striking keys: 弹吉他, 弹古筝.
constexpr std::u32string_view kInstruments = U"琴钢吉琵古";

// Words of degree before an adjective: 很薄.
constexpr std::u32string_view kDegrees = U"很太真好更挺最越";
// What follows measuring as a verb: 量一下, 量了.
constexpr std::u32string_view kAfterMeasuring = U"一了过";

// What follows nailing or spreading something somewhere: 钉在墙上, 铺满.
constexpr std::u32string_view kAfterPlacing = U"在上进住牢满开平好成";

// What follows sewing: 缝好, 缝补.
constexpr std::u32string_view kAfterSewing = U"好上补合制起在了过";

// What is ladled out: 盛饭, 盛一碗汤.
constexpr std::u32string_view kLadled = U"饭汤米粥菜碗";
// Where something scattered goes: 撒上糖, 撒在地里.
constexpr std::u32string_view kAfterScattering = U"上在满入进遍到";
// Who is coaxed: 哄孩子睡觉, 哄他开心.
constexpr std::u32string_view kCoaxed = U"他她我你孩宝人小";

// What leaves someone dazed: 搞蒙了, 吓蒙了.
constexpr std::u32string_view kDazing = U"搞弄听看吓打问绕说";

// Directions that 边 follows as the neutral ending of a word of place: 左边,
// 西南边; and those that 面 follows so: 上面, 里面 (but 东面, 对面 in full).
constexpr std::u32string_view kSidesBeforeBian = U"上下左右前后里外东西南北";
constexpr std::u32string_view kSidesBeforeMian = U"上下前后里外";

// The first row that fits decides.
constexpr ContextRule kRules[] = {
    // A line, counted: 一行字.
    {U'行', "hang2", Standing::kAloneOrWordEnd, kCounts, U"", false, true, false},
    // Must: 我得走了.
    {U'得', "dei3", Standing::kAloneOrWordEnd, kSubjects, U"", false, true, true},
    // Also where the list makes a word of it and the going (我得去, 你得走);
    // 我得到 is getting.
    {U'得', "dei3", Standing::kAloneOrWordStart, kSubjects, U"", false, true, true, U"去走"},
    // The complement's particle: 跑得快.
    {U'得', "de5", Standing::kAlone, U"", U"", false, true, true},
    // For someone: 为他高兴. Where 为 is "to be" or "as" (以他为荣, 选他为
    // 班长) it comes after them, not before.
    {U'为', "wei4", Standing::kAloneOrOpen, U"", U"", false, false, true, kPersons},
    // After an adverb of two characters or more: 快乐地玩耍, 慢慢地.
    {U'地', "de5", Standing::kAlone, U"", kBeforeLand, true, true, true},
    // Playing an instrument, not a bullet: 弹吉他.
    {U'弹', "tan2", Standing::kAloneOrWordEnd, U"", U"", false, false, true, kInstruments},
    // Thin, said as an everyday adjective: 很薄.
    {U'薄', "bao2", Standing::kAloneOrWordEnd, kDegrees, U"", false, true, false},
    // To measure: 量一下体温.
    {U'量', "liang2", Standing::kAlone, U"", U"", false, false, true, kAfterMeasuring},
    // Particles at the end of what is said: 好吃哦, 做好哩.
    {U'哦', "o5", Standing::kAlone, U"", U"", false, true, false, U"", true},
    {U'哩', "li5", Standing::kAlone, U"", U"", false, true, false, U"", true},
    // To nail and to spread, not a nail or a shop: 钉在墙上, 铺上桌布. The
    // word list has 钉在 and 铺满 as words, read as the nail and the shop.
    {U'钉', "ding4", Standing::kAloneOrWordStart, U"", U"", false, false, true, kAfterPlacing},
    {U'铺', "pu1", Standing::kAloneOrWordStart, U"", U"", false, false, true, kAfterPlacing},
    // To ladle, not abundant: 盛饭.
    {U'盛', "cheng2", Standing::kAloneOrWordStart, U"", U"", false, false, true, kLadled},
    // To scatter, not to let go: 撒上糖, not 撒手.
    {U'撒', "sa3", Standing::kAloneOrWordStart, U"", U"", false, false, true, kAfterScattering},
    // To coax, not an uproar: 哄孩子.
    {U'哄', "hong3", Standing::kAloneOrWordStart, U"", U"", false, false, true, kCoaxed},
    // To sew, not a seam: 缝好, 缝上扣子.
    {U'缝', "feng2", Standing::kAloneOrWordStart, U"", U"", false, false, true, kAfterSewing},
    // Standing alone, 刨 is to dig (刨坑, 刨土) unless wood is planed (刨木板,
    // 刨平) or it is the plane's blade or body (刨刃, 刨身); the model, which
    // learnt it from its words (刨床), reads it as the plane.
    {U'刨', "bao4", Standing::kAlone, U"", U"", false, false, true, U"木板平光刃身"},
    {U'刨', "pao2", Standing::kAlone, U"", U"", false, false, false},
    // Dazed, not covered: 搞蒙了, not 蒙了一层灰.
    {U'蒙', "meng1", Standing::kAloneOrWordStart, kDazing, U"", false, true, true, U"了"},
    // Where something is, with a neutral ending: 右边, 西南边, 里面; not the
    // edge or the face of 北边境, 下面条.
    {U'边', "bian5", Standing::kAloneOrWordEnd, kSidesBeforeBian, U"", false, true, false},
    {U'面', "mian5", Standing::kAloneOrWordEnd, kSidesBeforeMian, U"", false, true, false},
};

// Characters whose reading as a family name differs from their common one,
// read so after 姓 and before a title: 他姓仇 qiu2, 曾先生 zeng1.
struct Surname {
  char32_t c;
  const char* reading;
};
constexpr Surname kSurnames[] = {
    {U'仇', "qiu2"},   {U'查', "zha1"},  {U'区', "ou1"},   {U'解', "xie4"}, {U'盖', "ge3"},
    {U'曾', "zeng1"},  {U'单', "shan4"}, {U'朴', "piao2"}, {U'尉', "yu4"},  {U'缪', "miao4"},
    {U'种', "chong2"}, {U'覃', "qin2"},  {U'翟', "zhai2"}, {U'折', "she2"}, {U'纪', "ji3"},
    {U'华', "hua4"},   {U'任', "ren2"},  {U'燕', "yan1"},  {U'秘', "bi4"},
};
// Titles after a family name, and the characters they start with.
constexpr std::u32string_view kTitles[] = {U"先生", U"女士", U"小姐", U"老师", U"教授", U"师傅"};
constexpr std::u32string_view kTitleStarts = U"先女小老教师";

// Whether run[i] is a word of its own or starts a longer one that is not
// kept by hand.
bool AloneOrStartsWord(const HanRun& run, std::size_t i) {
  return run[i].alone || (!run[i].kept && (i == 0 || run[i - 1].alone || run[i - 1].word_end));
}

// Whether a title follows run[i]: 曾先生.
bool BeforeTitle(const HanRun& run, std::size_t i) {
  if (i + 2 >= run.size() || kTitleStarts.find(run[i + 1].c) == kTitleStarts.npos) {
    return false;
  }
  return std::any_of(std::begin(kTitles), std::end(kTitles), [&](std::u32string_view title) {
    return run[i + 1].c == title[0] && run[i + 2].c == title[1];
  });
}

// The reading of run[i] as a family name where its context says it is one;
// null where it does not.
const char* SurnameReading(const HanRun& run, std::size_t i) {
  if (!((i > 0 && run[i - 1].c == U'姓') || BeforeTitle(run, i)) || !AloneOrStartsWord(run, i)) {
    return nullptr;
  }
  for (const Surname& surname : kSurnames) {
    if (surname.c == run[i].c) {
      return surname.reading;
    }
  }
  return nullptr;
}

bool Fits(const ContextRule& rule, const HanRun& run, std::size_t i) {
  const HanChar& at = run[i];
  if (at.c != rule.c) {
    return false;
  }
  const bool standing = at.alone || (rule.standing == Standing::kAloneOrWordEnd && at.word_end) ||
                        (rule.standing == Standing::kAloneOrOpen && at.open) ||
                        (rule.standing == Standing::kAloneOrWordStart && AloneOrStartsWord(run, i));
  const char32_t before = i > 0 ? run[i - 1].c : 0;
  const char32_t after = i + 1 < run.size() ? run[i + 1].c : 0;
  return standing && (!rule.needs_before || i > 0) && (!rule.needs_after || i + 1 < run.size()) &&
         (rule.before.empty() || (before != 0 && rule.before.find(before) != rule.before.npos)) &&
         (before == 0 || rule.not_before.find(before) == rule.not_before.npos) &&
         (!rule.after_longer_word || (i > 0 && run[i - 1].word_end)) &&
         (rule.after.empty() || (after != 0 && rule.after.find(after) != rule.after.npos)) &&
         (!rule.last || after == 0);
}

// The reading the first row that fits gives run[i]; null where none fits.
const char* RuleReading(const HanRun& run, std::size_t i) {
  for (const ContextRule& rule : kRules) {
    if (Fits(rule, run, i)) {
      return rule.reading;
    }
  }
  return nullptr;
}

}  // namespace

void ApplyContextRules(const PinyinTable& table, HanRun& run, std::vector<bool>& settled) {
  for (std::size_t i = 0; i < run.size(); ++i) {
    const char* reading = SurnameReading(run, i);
    if (reading == nullptr) {
      reading = RuleReading(run, i);
    }
    if (reading == nullptr) {
      continue;
    }
    if (const Syllable s = table.Find(reading); s != 0) {
      run[i].syllable = s;
      settled[i] = true;
    }
  }
}

}  // namespace reading
