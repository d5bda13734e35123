/*
 * Builds one UTF-32 text out of spans, keeping for each span only its kind and end offset, so that
 * operator[] recovers a span as the slice from the previous span's end. Adjacent Chinese spans,
 * and adjacent gaps, merge into one; a gap is stored as a single space whatever it held, and two
 * Latin words in a row get a gap between them. OneIn tells from its span how a 一 is said.
 */
#include "span.h"

#include "number_words.h"

namespace reading {

void Normalised::Add(SpanKind kind, std::u32string_view said) {
  if (said.empty()) {
    return;
  }
  if (kind == SpanKind::kLatin && !ends_.empty() && ends_.back().kind == SpanKind::kLatin) {
    Add(SpanKind::kGap, U" ");  // two words, not one
  }
  const bool joins = !ends_.empty() && ends_.back().kind == kind &&
                     (kind == SpanKind::kChinese || kind == SpanKind::kGap);
  if (kind != SpanKind::kGap || !joins) {
    text_ += kind == SpanKind::kGap ? std::u32string_view(U" ") : said;
  }
  if (joins) {
    ends_.back().end = text_.size();
  } else {
    ends_.push_back({kind, text_.size()});
  }
}

void Normalised::Reserve(std::size_t characters) {
  text_.reserve(characters);
  ends_.reserve(characters / 4);
}

Span Normalised::operator[](std::size_t i) const {
  // The first span starts at offset 0.
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1].end;
  return {ends_[i].kind, std::u32string_view(text_).substr(begin, ends_[i].end - begin)};
}

One OneIn(const Span& span, std::size_t i) {
  switch (span.kind) {
    case SpanKind::kChinese:
    case SpanKind::kLatin:
    case SpanKind::kPause:
    case SpanKind::kGap:
      return One::kInText;
    case SpanKind::kNumber:
    case SpanKind::kMoney:
      // A count: before a place (一百) or all of the amount (1个, $1).
      return (i + 1 < span.said.size() && IsPlace(span.said[i + 1])) || span.said == U"一"
                 ? One::kCount
                 : One::kDigit;
    default:
      return One::kDigit;  // digits one by one, dates, times, signs
  }
}

}  // namespace reading
