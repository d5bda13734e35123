// The layout of the compiled polyphone model, shared by the program that
// builds it and the code that maps it. Little-endian, used in place.
//
//   Header
//   uint16_t row_of_char[0x10000]            the character's embedding row;
//                                            kUnknownRow for the rest
//   float    input_gates[row_count][2][kGates]
//                                            per row and direction (forward,
//                                            backward): W_ih·embedding + b_ih
//                                            + b_hh, worked out when building,
//                                            so reading a character costs only
//                                            the recurrent half
//   float    recurrent[2][kUnits][kGates]    W_hhᵀ per direction, so that one
//                                            unit's column is contiguous
//   float    hidden_weights[2 * kUnits][kHidden]
//                                            the first dense layer, transposed
//   float    hidden_bias[kHidden]
//   float    output_weights[class_count][kHidden]
//   float    output_bias[class_count]
//   char     class_text[class_count][8]      "zhong4", NUL-padded, ü as v
#pragma once

#include <cstdint>

namespace reading::model {

inline constexpr char kMagic[8] = {'Q', 'L', 'P', 'O', 'L', 'Y', 'M', '1'};
inline constexpr std::uint32_t kCharCount = 0x10000;
inline constexpr std::uint32_t kUnits = 32;  // per direction
inline constexpr std::uint32_t kGates = 4 * kUnits;
inline constexpr std::uint32_t kHidden = 32;
inline constexpr std::uint32_t kClassBytes = 8;

// The embedding's special rows.
inline constexpr std::uint16_t kUnknownRow = 1;
inline constexpr std::uint16_t kStartRow = 2;
inline constexpr std::uint16_t kEndRow = 3;

struct Header {
  char magic[8];
  std::uint32_t row_count;
  std::uint32_t class_count;
};

}  // namespace reading::model
