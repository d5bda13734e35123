#include "text_pieces.h"

#include <algorithm>

#include "number_words.h"

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000';
}

// A full stop ends a sentence only when a space or the end of the text
// follows it, so "3.14" and "www.example" stay whole.
bool EndsSentence(std::u16string_view text, std::size_t i) {
  switch (text[i]) {
    case u'。':
    case u'！':
    case u'？':
    case u'；':
    case u'!':
    case u'?':
    case u';':
    case u'\n':
    case u'…':
      return true;
    case u'.':
      return i + 1 == text.size() || IsSpace(text[i + 1]);
    default:
      return false;
  }
}

// A mark between digits that the reading front-end reads as part of the
// number (1,000, 14:30, 9：45) does not end a clause.
bool EndsClause(std::u16string_view text, std::size_t i) {
  if (i > 0 && i + 1 < text.size() && reading::IsDigit(text[i - 1]) &&
      reading::IsDigit(text[i + 1]) && reading::StaysInsideNumber(text[i])) {
    return false;
  }
  switch (text[i]) {
    case u'，':
    case u'、':
    case u'：':
    case u',':
    case u':':
      return true;
    default:
      return false;
  }
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

std::size_t NextPieceLength(std::u16string_view text) {
  const std::size_t window = std::min(text.size(), kMaxPieceLength);
  std::size_t clause_end = 0;
  std::size_t space_end = 0;
  for (std::size_t i = 0; i < window; ++i) {
    if (EndsSentence(text, i)) {
      return i + 1;
    }
    if (EndsClause(text, i)) {
      clause_end = i + 1;
    } else if (IsSpace(text[i])) {
      space_end = i + 1;
    }
  }
  if (window == text.size()) {
    return window;
  }
  if (clause_end > 0) {
    return clause_end;
  }
  if (space_end > 0) {
    return space_end;
  }
  // A run without punctuation or spaces is cut where it must be, keeping
  // the two halves of a surrogate pair together.
  return IsHighSurrogate(text[window - 1]) && window > 1 ? window - 1 : window;
}
