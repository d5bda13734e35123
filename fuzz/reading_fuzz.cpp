// The reading front-end on its own, with any UTF-16 text (little-endian
// bytes; an odd last byte is dropped): it must not crash; normalisation's
// spans must say only what their kind allows and cover its text end to end;
// and what the reader hands on must be only what espeak-ng is safe to read:
// syllables of lowercase letters with a tone digit 1-5, and words of ASCII
// letters.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "normalise.h"
#include "reader.h"
#include "reading_data.h"

namespace {

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}

bool WellFormed(const reading::Unit& unit) {
  const std::string& t = unit.text;
  switch (unit.kind) {
    case reading::UnitKind::kPause:
      return t.empty();
    case reading::UnitKind::kSyllable:
      if (t.size() < 2 || t.back() < '1' || t.back() > '5') {
        return false;
      }
      for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (!IsLower(t[i])) {
          return false;
        }
      }
      return true;
    case reading::UnitKind::kLatin:
      if (t.empty()) {
        return false;
      }
      for (const char c : t) {
        if (!IsLower(c) && !(c >= 'A' && c <= 'Z') && c != '\'') {
          return false;
        }
      }
      return true;
  }
  return false;
}

// Spans of Chinese words hold Chinese characters only, Latin words letters
// and apostrophes, gaps one space; none is empty.
bool WellFormed(const reading::Span& span) {
  if (span.said.empty()) {
    return false;
  }
  for (const char32_t c : span.said) {
    switch (span.kind) {
      case reading::SpanKind::kLatin:
        if (!reading::IsLatinLetter(c) && c != U'\'') {
          return false;
        }
        break;
      case reading::SpanKind::kPause:
        break;
      case reading::SpanKind::kGap:
        if (span.said != U" ") {
          return false;
        }
        break;
      default:
        if (!reading::IsHan(c)) {
          return false;
        }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const reading::ReadingData reading_data = reading::OpenReadingData(QINGLI_BUILD_DATA_DIR);
  if (!reading_data.table || !reading_data.model || !reading_data.simplifier) {
    std::abort();  // the build's reading data must be there
  }
  static const reading::Reader reader(*reading_data.table, reading_data.model.get(),
                                      &*reading_data.simplifier);
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const reading::Normalised normalised = reading::Normalise(text);
  std::u32string joined;
  for (std::size_t i = 0; i < normalised.size(); ++i) {
    if (!WellFormed(normalised[i])) {
      std::abort();
    }
    joined += normalised[i].said;
  }
  if (joined != normalised.Text()) {
    std::abort();
  }
  for (const reading::Unit& unit : reader.Read(text)) {
    if (!WellFormed(unit)) {
      std::abort();
    }
  }
  return 0;
}
