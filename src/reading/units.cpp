// Units of measure: the one table of their names, read after a number in
// Latin letters (5km, 3 kg, 120km/h) or wherever their own sign stands (℃).
#include <algorithm>
#include <array>
#include <string>

#include "category.h"
#include "normalise.h"
#include "number_words.h"

namespace reading {
namespace {

struct Unit {
  std::u32string_view written;
  std::u32string_view said;
};

constexpr Unit kUnits[] = {
    {U"km/h", U"公里每小时"},
    {U"m/s", U"米每秒"},
    {U"km²", U"平方公里"},
    {U"m²", U"平方米"},
    {U"cm²", U"平方厘米"},
    {U"m³", U"立方米"},
    {U"cm³", U"立方厘米"},
    {U"km", U"公里"},
    {U"kg", U"公斤"},
    {U"cm", U"厘米"},
    {U"mm", U"毫米"},
    {U"ml", U"毫升"},
    {U"mL", U"毫升"},
    {U"mg", U"毫克"},
    {U"m", U"米"},
    {U"g", U"克"},
    {U"L", U"升"},
    {U"t", U"吨"},
    {U"ms", U"毫秒"},
    {U"min", U"分钟"},
    {U"h", U"小时"},
    {U"KB", U"千字节"},
    {U"MB", U"兆字节"},
    {U"GB", U"吉字节"},
    {U"TB", U"太字节"},
    {U"kW·h", U"千瓦时"},
    {U"kWh", U"千瓦时"},
    {U"kW", U"千瓦"},
    {U"W", U"瓦"},
    {U"mAh", U"毫安时"},
    {U"Hz", U"赫兹"},
    {U"kHz", U"千赫兹"},
    {U"MHz", U"兆赫兹"},
    {U"GHz", U"吉赫兹"},
    {U"°C", U"摄氏度"},
    {U"°F", U"华氏度"},
    // Signs of their own, read wherever they stand.
    {U"℃", U"摄氏度"},
    {U"℉", U"华氏度"},
    {U"㎞", U"公里"},
    {U"㎏", U"公斤"},
    {U"㎝", U"厘米"},
    {U"㎜", U"毫米"},
    {U"㎡", U"平方米"},
    {U"㎎", U"毫克"},
    {U"㎖", U"毫升"},
    {U"嗧", U"加仑"},
    {U"甅", U"厘克"},
};

// The longest unit written at the start of text and not followed by a
// letter; nullptr for none.
const Unit* UnitAt(std::u32string_view text) {
  const Unit* found = nullptr;
  for (const Unit& unit : kUnits) {
    if (text.starts_with(unit.written) &&
        (found == nullptr || unit.written.size() > found->written.size()) &&
        !IsLatinLetter(text.size() > unit.written.size() ? text[unit.written.size()] : 0)) {
      found = &unit;
    }
  }
  return found;
}

// The units that are one sign of their own: ℃, ㎞, 嗧.
constexpr bool IsSignOnly(const Unit& unit) {
  return unit.written.size() == 1 && !IsLatinLetter(unit.written[0]);
}
constexpr std::size_t kSignCount = [] {
  std::size_t count = 0;
  for (const Unit& unit : kUnits) {
    count += IsSignOnly(unit) ? 1 : 0;
  }
  return count;
}();
constexpr std::array<char32_t, kSignCount> kSigns = [] {
  std::array<char32_t, kSignCount> signs{};
  std::size_t i = 0;
  for (const Unit& unit : kUnits) {
    if (IsSignOnly(unit)) {
      signs[i++] = unit.written[0];
    }
  }
  return signs;
}();

bool IsUnitSign(char32_t c) {
  constexpr std::uint64_t kBits = BitsOf(std::u32string_view(kSigns.data(), kSigns.size()));
  return MayBeOneOf(kBits, c) && std::find(kSigns.begin(), kSigns.end(), c) != kSigns.end();
}

}  // namespace

std::size_t MatchUnitAfterNumber(const Cursor& at) {
  const std::size_t space = at[0] == U' ' ? 1 : 0;
  const Unit* unit = IsDigit(at[-1]) ? UnitAt(at.Rest().substr(space)) : nullptr;
  return unit != nullptr ? space + unit->written.size() : 0;
}

std::size_t MatchUnitSign(const Cursor& at) {
  return IsUnitSign(at[0]) ? 1 : 0;
}

void SpellUnit(const Cursor& at, std::size_t length, Normalised& out) {
  const std::size_t space = at[0] == U' ' ? 1 : 0;
  const Unit* unit = UnitAt(at.Rest().substr(space, length - space));
  out.Add(SpanKind::kUnit, unit->said);
}

}  // namespace reading
