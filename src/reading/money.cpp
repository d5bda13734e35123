// Money: an amount after a currency sign or code (￥100, A$5, USD 20), said
// as the amount and then the currency, as in Chinese (一百元, 五澳元).
#include <string>

#include "category.h"
#include "normalise.h"
#include "number_words.h"

namespace reading {
namespace {

struct Currency {
  std::u32string_view written;  // before the amount
  std::u32string_view said;     // after it
};

constexpr Currency kCurrencies[] = {
    {U"¥", U"元"},     {U"￥", U"元"},        {U"$", U"美元"},       {U"US$", U"美元"},
    {U"€", U"欧元"},   {U"£", U"英镑"},       {U"A$", U"澳元"},      {U"HK$", U"港元"},
    {U"USD", U"美元"}, {U"CNY", U"元人民币"}, {U"RMB", U"元人民币"}, {U"HKD", U"港元"},
    {U"EUR", U"欧元"}, {U"GBP", U"英镑"},     {U"JPY", U"日元"},     {U"AUD", U"澳元"},
};

// The currency written at the cursor and where its amount starts; nothing
// when no amount follows it.
const Currency* CurrencyAt(const Cursor& at, std::size_t& amount) {
  static constexpr std::uint64_t kFirstBits = [] {
    std::uint64_t bits = 0;
    for (const Currency& currency : kCurrencies) {
      bits |= BitsOf(currency.written.substr(0, 1));
    }
    return bits;
  }();
  if (!MayBeOneOf(kFirstBits, at[0]) || IsLatinLetter(at[-1])) {
    return nullptr;  // no currency, or the end of a longer word
  }
  for (const Currency& currency : kCurrencies) {
    if (!at.Rest().starts_with(currency.written)) {
      continue;
    }
    amount = currency.written.size();
    // A code is parted from its amount by a space, or not: USD 20, USD20.
    if (IsLatinLetter(currency.written.back()) && at[static_cast<std::ptrdiff_t>(amount)] == U' ') {
      ++amount;
    }
    if (IsDigit(at[static_cast<std::ptrdiff_t>(amount)])) {
      return &currency;
    }
  }
  return nullptr;
}

// The place after an amount: k or w (5k, 3w) or 万 or 亿 (1.5亿); 0 for none.
char32_t PlaceAfterAmount(char32_t c, char32_t next) {
  if (c == U'万' || c == U'亿') {
    return c;
  }
  const char32_t place = MultiplierPlace(c);
  return place != 0 && !IsLatinLetter(next) ? place : 0;
}

}  // namespace

std::size_t MatchMoney(const Cursor& at) {
  std::size_t amount = 0;
  if (CurrencyAt(at, amount) == nullptr) {
    return 0;
  }
  const std::size_t length = amount + ReadWrittenNumber(at.Rest().substr(amount)).length;
  const char32_t place = PlaceAfterAmount(at[static_cast<std::ptrdiff_t>(length)],
                                          at[static_cast<std::ptrdiff_t>(length) + 1]);
  return length + (place != 0 ? 1 : 0);
}

void SpellMoney(const Cursor& at, std::size_t length, Normalised& out) {
  std::size_t amount = 0;
  const Currency* currency = CurrencyAt(at, amount);
  const WrittenNumber number = ReadWrittenNumber(at.Rest().substr(amount));
  const bool scaled = amount + number.length < length;
  const char32_t place =
      scaled ? PlaceAfterAmount(at[static_cast<std::ptrdiff_t>(length) - 1], 0) : 0;
  // 元 for the measure: 2 of any currency is 两, as in 两元.
  out.Add(SpanKind::kMoney, ScaledQuantity(number, place, U'元'));
  out.Add(SpanKind::kMoney, currency->said);
}

}  // namespace reading
