// Conversions between the program's UTF-8 text, the UTF-16 spoken by the
// automation API and the Windows window functions, and the code points the
// reading data is matched on.
//
// Ill-formed input is never passed on raw: each maximal ill-formed part of a
// UTF-8 sequence, each unpaired surrogate, and each value that is not a
// Unicode scalar value becomes U+FFFD. Every function keeps embedded U+0000
// and reports running out of memory as an empty optional rather than an
// exception.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::u16string> WidenUtf8(std::string_view text);
std::optional<std::string> NarrowUtf16(std::u16string_view text);
std::optional<std::u32string> DecodeUtf8(std::string_view text);
std::optional<std::string> EncodeUtf8(std::u32string_view text);
