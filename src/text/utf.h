// Conversions between the program's UTF-8 text, the UTF-16 spoken by the
// automation API and the Windows window functions, and code points for the
// code that reads text character by character. This is the program's one
// decoder of both.
//
// Ill-formed input is never passed on raw: each maximal ill-formed part of a
// UTF-8 sequence, and each unpaired surrogate, becomes U+FFFD. Every function
// keeps embedded U+0000. WidenUtf8 and NarrowUtf16 report running out of
// memory as an empty optional rather than an exception; the code point
// functions throw std::bad_alloc, as the strings they return do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::u16string> WidenUtf8(std::string_view text);
std::optional<std::string> NarrowUtf16(std::u16string_view text);

std::u32string DecodeUtf8(std::string_view text);
std::u32string DecodeUtf16(std::u16string_view text);
std::string EncodeUtf8(std::u32string_view text);
