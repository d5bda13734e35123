#include "polyphone_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace reading {
namespace {

using model::kGates;
using model::kHidden;
using model::kUnits;

// e^x to about five significant digits, without branches, so that the
// loops over a layer's units vectorise: 2^(x log2 e) as 2^n times a
// polynomial for 2^f, 0 <= f < 1.
inline float Exp(float x) {
  x = x < -80.0f ? -80.0f : x;
  x = x > 80.0f ? 80.0f : x;
  const float t = x * 1.44269504f;
  // Truncation is the floor here, the sum being positive.
  const int n = static_cast<int>(t + 128.0f) - 128;
  const float f = t - static_cast<float>(n);
  const float p =
      1.0f + f * (0.693147f +
                  f * (0.240227f +
                       f * (0.0555041f + f * (0.00961813f + f * (0.00133336f + f * 1.54035e-4f)))));
  return std::bit_cast<float>(std::bit_cast<std::int32_t>(p) + n * (1 << 23));
}

inline float Sigmoid(float x) {
  return 1.0f / (1.0f + Exp(-x));
}

inline float Tanh(float x) {
  return 2.0f * Sigmoid(2.0f * x) - 1.0f;
}

// One step of one direction of the LSTM: the gates (input, forget, cell,
// output) from the character's precomputed input half and the recurrent
// half, then the new cell and hidden state. Built once for any processor:
// a copy for newer ones, chosen by the loader, would round differently (so
// a tied reading could differ between machines), and its resolver runs
// before ThreadSanitizer is ready, which crashes that build at start.
void Step(const float* input, const float* recurrent, float* hidden, float* cell) {
  alignas(32) float gates[kGates];
  std::copy_n(input, kGates, gates);
  for (std::uint32_t unit = 0; unit < kUnits; ++unit) {
    const float h = hidden[unit];
    const float* column = recurrent + unit * kGates;
    for (std::uint32_t gate = 0; gate < kGates; ++gate) {
      gates[gate] += column[gate] * h;
    }
  }
  for (std::uint32_t unit = 0; unit < kUnits; ++unit) {
    const float in = Sigmoid(gates[unit]);
    const float forget = Sigmoid(gates[kUnits + unit]);
    const float candidate = Tanh(gates[2 * kUnits + unit]);
    const float out = Sigmoid(gates[3 * kUnits + unit]);
    cell[unit] = forget * cell[unit] + in * candidate;
    hidden[unit] = out * Tanh(cell[unit]);
  }
}

}  // namespace

std::unique_ptr<PolyphoneModel> PolyphoneModel::Open(const std::string& path) {
  std::optional<MappedFile> file = MappedFile::Open(path);
  if (!file) {
    return nullptr;
  }
  std::unique_ptr<PolyphoneModel> result(new PolyphoneModel());
  result->file_ = std::move(file);
  if (!result->Map()) {
    return nullptr;
  }
  return result;
}

PolyphoneModel::~PolyphoneModel() = default;

bool PolyphoneModel::Map() {
  const std::span<const char> bytes = file_->Bytes();
  model::Header header;
  if (bytes.size() < sizeof header) {
    return false;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, model::kMagic, sizeof header.magic) != 0 ||
      header.row_count <= model::kEndRow || header.row_count > 0xFFFF || header.class_count == 0 ||
      header.class_count > 0xFFFF) {
    return false;
  }
  const std::uint64_t sections[] = {
      sizeof header,
      std::uint64_t{model::kCharCount} * sizeof(std::uint16_t),
      std::uint64_t{header.row_count} * 2 * kGates * sizeof(float),
      std::uint64_t{2} * kUnits * kGates * sizeof(float),
      std::uint64_t{2} * kUnits * kHidden * sizeof(float),
      std::uint64_t{kHidden} * sizeof(float),
      std::uint64_t{header.class_count} * kHidden * sizeof(float),
      std::uint64_t{header.class_count} * sizeof(float),
      std::uint64_t{header.class_count} * model::kClassBytes,
  };
  std::uint64_t end = 0;
  for (const std::uint64_t size : sections) {
    end += size;
  }
  if (end != bytes.size()) {
    return false;
  }
  const char* at = bytes.data();
  const auto next = [&](std::size_t section) {
    at += sections[section - 1];
    return at;
  };
  row_of_char_ = reinterpret_cast<const std::uint16_t*>(next(1));
  input_gates_ = reinterpret_cast<const float*>(next(2));
  recurrent_ = reinterpret_cast<const float*>(next(3));
  hidden_weights_ = reinterpret_cast<const float*>(next(4));
  hidden_bias_ = reinterpret_cast<const float*>(next(5));
  output_weights_ = reinterpret_cast<const float*>(next(6));
  output_bias_ = reinterpret_cast<const float*>(next(7));
  const char* class_text = next(8);
  row_count_ = header.row_count;
  class_count_ = header.class_count;
  // LogTotal sums every output: it reads the weights unit by unit, so that
  // each step is one run over all the outputs.
  output_by_unit_.resize(std::size_t{class_count_} * kHidden);
  for (std::size_t c = 0; c < class_count_; ++c) {
    for (std::size_t unit = 0; unit < kHidden; ++unit) {
      output_by_unit_[unit * class_count_ + c] = output_weights_[c * kHidden + unit];
    }
  }
  if (std::any_of(row_of_char_, row_of_char_ + model::kCharCount,
                  [&](std::uint16_t row) { return row >= row_count_; })) {
    return false;
  }
  for (std::uint32_t c = 0; c < class_count_; ++c) {
    const char* text = class_text + std::size_t{c} * model::kClassBytes;
    class_of_.emplace(std::string_view(text, strnlen(text, model::kClassBytes)),
                      static_cast<int>(c));
  }
  return true;
}

int PolyphoneModel::Class(std::string_view reading) const {
  const auto found = class_of_.find(reading);
  return found != class_of_.end() ? found->second : -1;
}

std::uint16_t PolyphoneModel::Row(char32_t c) const {
  return c < model::kCharCount ? row_of_char_[c] : model::kUnknownRow;
}

PolyphoneModel::Context PolyphoneModel::Read(std::u32string_view text, std::size_t position) const {
  const auto input = [&](std::uint16_t row, int direction) {
    return input_gates_ + (std::size_t{row} * 2 + direction) * kGates;
  };
  // Each direction reads only as far as the character itself.
  alignas(32) float state[2][kUnits] = {};
  alignas(32) float cell[kUnits] = {};
  Step(input(model::kStartRow, 0), recurrent_, state[0], cell);
  for (std::size_t i = 0; i <= position; ++i) {
    Step(input(Row(text[i]), 0), recurrent_, state[0], cell);
  }
  std::fill_n(cell, kUnits, 0.0f);
  const float* backward = recurrent_ + kUnits * kGates;
  Step(input(model::kEndRow, 1), backward, state[1], cell);
  for (std::size_t i = text.size(); i-- > position;) {
    Step(input(Row(text[i]), 1), backward, state[1], cell);
  }

  alignas(32) Context layer;
  std::copy_n(hidden_bias_, kHidden, layer.begin());
  for (std::uint32_t input_unit = 0; input_unit < 2 * kUnits; ++input_unit) {
    const float x = state[input_unit / kUnits][input_unit % kUnits];
    const float* row = hidden_weights_ + input_unit * kHidden;
    for (std::uint32_t unit = 0; unit < kHidden; ++unit) {
      layer[unit] += row[unit] * x;
    }
  }
  for (float& unit : layer) {
    unit = std::max(unit, 0.0f);
  }
  return layer;
}

float PolyphoneModel::Output(const Context& context, std::size_t c) const {
  float score = output_bias_[c];
  for (std::uint32_t unit = 0; unit < kHidden; ++unit) {
    score += output_weights_[c * kHidden + unit] * context[unit];
  }
  return score;
}

void PolyphoneModel::Score(const Context& context, std::span<const std::uint16_t> classes,
                           std::span<float> scores) const {
  for (std::size_t k = 0; k < classes.size(); ++k) {
    scores[k] = Output(context, classes[k]);
  }
}

float PolyphoneModel::LogTotal(const Context& context) const {
  // The sum is taken scaled by the largest output, so that nothing
  // overflows; most outputs are so far below it that they add nothing a
  // float keeps, and are not raised.
  constexpr float kNegligible = -24.0f;
  std::vector<float> outputs(output_bias_, output_bias_ + class_count_);
  for (std::size_t unit = 0; unit < kHidden; ++unit) {
    const float x = context[unit];
    const float* weights = output_by_unit_.data() + unit * class_count_;
    for (std::size_t c = 0; c < class_count_; ++c) {
      outputs[c] += weights[c] * x;
    }
  }
  const float largest = *std::max_element(outputs.begin(), outputs.end());
  float sum = 0;
  for (const float output : outputs) {
    sum += output - largest > kNegligible ? Exp(output - largest) : 0.0f;
  }
  return largest + std::log(sum);
}

}  // namespace reading
