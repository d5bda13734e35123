// What normalisation hands the reader: the text as spans, each saying what
// it is (a number, a code, a date...) and the words it is read as.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

enum class SpanKind {
  kChinese,  // Chinese text as written
  kNumber,   // a quantity, a fraction, a range, a score or a ratio
  kCode,     // digits read one by one: phone and service numbers, addresses, versions
  kDate,
  kTime,
  kMoney,   // an amount of a currency, and the currency's name
  kUnit,    // a unit of measure
  kSymbol,  // a sign said as a word: ×, π, ①, the dots and slashes of a web address
  kLatin,   // one word of Latin letters, read in English
  kPause,   // a mark that is a break in speech; said as itself
  kGap,     // spaces, and what has nothing to say: it only parts words
};

struct Span {
  SpanKind kind;
  std::u32string_view said;  // Chinese characters, except for Latin words and pause marks
};

// The spans of one text, in order, and their words end to end.
class Normalised {
 public:
  // Adds a span; nothing for empty words. Chinese text and gaps join the
  // span before them when it is of their kind.
  void Add(SpanKind kind, std::u32string_view said);
  // Room for about this many characters of words.
  void Reserve(std::size_t characters);

  // What every span says, end to end: the Chinese text that is read.
  const std::u32string& Text() const { return text_; }
  std::size_t size() const { return ends_.size(); }
  Span operator[](std::size_t i) const;

 private:
  struct End {
    SpanKind kind;
    std::size_t end;  // in text_
  };
  std::u32string text_;
  std::vector<End> ends_;
};

// What the 一 at said[i] of a span is: Chinese text, whose words decide its
// tone; the digit one, yi1 whatever follows (十一, 一点五, a code, a date);
// or a count, whose tone the next syllable decides (一百, 一万, the 一 of
// 1个), whatever words the dictionary finds around it.
enum class One { kInText, kDigit, kCount };
One OneIn(const Span& span, std::size_t i);

}  // namespace reading
