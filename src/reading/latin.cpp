// Latin text and addresses: words in Latin letters, read in English, and web
// and mail addresses, read compactly ("https://www.example.com/a" is www 点
// example 点 com 斜杠 a).
#include <string>
#include <utility>

#include "category.h"
#include "normalise.h"
#include "number_words.h"

namespace reading {
namespace {

// The signs of an address as they are said; nothing for the others (the
// colon of "https:", the "?" of a query).
std::u32string_view AddressSignName(char32_t c) {
  constexpr std::pair<char32_t, std::u32string_view> kNames[] = {
      {U'.', U"点"}, {U'/', U"斜杠"}, {U'-', U"杠"}, {U'_', U"下划线"}};
  for (const auto& [sign, name] : kNames) {
    if (sign == c) {
      return name;
    }
  }
  return {};
}

bool IsLetterOrDigit(char32_t c) {
  return IsLatinLetter(c) || IsDigit(c);
}

// The address at the cursor without its scheme, and its whole length; an
// empty token for anything else.
std::u32string_view AddressAt(const Cursor& at, std::size_t& length) {
  if (!IsLetterOrDigit(at[0]) || IsLetterOrDigit(at[-1])) {
    return {};
  }
  std::size_t end = 0;
  while (IsLetterOrDigit(at[static_cast<std::ptrdiff_t>(end)]) ||
         (at[static_cast<std::ptrdiff_t>(end)] != 0 &&
          std::u32string_view(U"._%+-/:@?=&~#").find(at[static_cast<std::ptrdiff_t>(end)]) !=
              std::u32string_view::npos)) {
    ++end;
  }
  while (end > 0 && !IsLetterOrDigit(at[static_cast<std::ptrdiff_t>(end) - 1])) {
    --end;  // a full stop or slash after the address is not part of it
  }
  std::u32string_view token = at.Rest().substr(0, end);
  const std::size_t scheme = token.find(U"://");
  const std::size_t mark = token.find(U'@');
  const bool web = scheme != std::u32string_view::npos || token.starts_with(U"www.");
  const bool mail = mark != std::u32string_view::npos && mark > 0 &&
                    token.find(U'.', mark) != std::u32string_view::npos;
  if (!web && !mail) {
    return {};
  }
  length = end;
  return scheme != std::u32string_view::npos ? token.substr(scheme + 3) : token;
}

std::size_t LettersAt(std::u32string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsLatinLetter(text[n])) {
    ++n;
  }
  return n;
}

}  // namespace

std::size_t MatchWebAddress(const Cursor& at) {
  std::size_t length = 0;
  AddressAt(at, length);
  return length;
}

void SpellWebAddress(const Cursor& at, std::size_t, Normalised& out) {
  std::size_t length = 0;
  const std::u32string_view address = AddressAt(at, length);
  for (std::size_t i = 0; i < address.size();) {
    const char32_t c = address[i];
    if (const std::size_t letters = LettersAt(address.substr(i)); letters > 0) {
      out.Add(SpanKind::kLatin, address.substr(i, letters));
      i += letters;
      continue;
    }
    if (IsDigit(c)) {
      out.Add(SpanKind::kCode, DigitByDigit(address.substr(i, 1)));
    } else if (c == U'@') {
      out.Add(SpanKind::kLatin, U"at");
    } else if (const std::u32string_view name = AddressSignName(c); !name.empty()) {
      out.Add(SpanKind::kSymbol, name);
    } else {
      out.Add(SpanKind::kGap, U" ");
    }
    ++i;
  }
}

std::size_t MatchLatinWord(const Cursor& at) {
  std::size_t length = LettersAt(at.Rest());
  // An apostrophe inside a word is part of it: don't, it's.
  while (length > 0 && at[static_cast<std::ptrdiff_t>(length)] == U'\'' &&
         IsLatinLetter(at[static_cast<std::ptrdiff_t>(length) + 1])) {
    length += 1 + LettersAt(at.Rest().substr(length + 1));
  }
  return length;
}

void SpellLatinWord(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kLatin, at.Rest().substr(0, length));
}

}  // namespace reading
