// A small trained network that reads a polyphonic character from the
// characters around it: a bidirectional LSTM of 32 units each way over the
// characters, then two dense layers, one output per reading it knows. The
// stage that uses it (polyphones.h) asks only about the characters the
// dictionary leaves open or settles weakly, over a bounded window, and only
// among the character's own readings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mapped_file.h"
#include "polyphone_model_format.h"

namespace reading {

class PolyphoneModel {
 public:
  // Maps the model at path into memory; null when it is missing, cut short
  // or not a model of this layout.
  static std::unique_ptr<PolyphoneModel> Open(const std::string& path);
  ~PolyphoneModel();
  PolyphoneModel(const PolyphoneModel&) = delete;
  PolyphoneModel& operator=(const PolyphoneModel&) = delete;

  // The output that stands for the reading "zhong4"; -1 for a reading the
  // network does not know.
  int Class(std::string_view reading) const;

  // Whether the network was trained on c: it cannot judge a character it
  // has never seen, whatever the context.
  bool Knows(char32_t c) const { return Row(c) != model::kUnknownRow; }

  // What the network makes of the character at position of text, read as a
  // sentence of its own between the start and end marks it was trained
  // with: the last layer before its outputs.
  using Context = std::array<float, model::kHidden>;
  Context Read(std::u32string_view text, std::size_t position) const;

  // The scores (logits) of the outputs in classes, each one that Class
  // gave, for a character read as context. Differences of scores are
  // differences of log-probabilities.
  void Score(const Context& context, std::span<const std::uint16_t> classes,
             std::span<float> scores) const;

  // The log of the sum of exp of all the network's outputs for context: a
  // score less it is that output's log-probability among them all. It is
  // low for each of a character's own readings where the network cannot
  // place the character in its context and spreads its belief over readings
  // of other characters. It takes an exp per output; ask only where it
  // decides.
  float LogTotal(const Context& context) const;

 private:
  PolyphoneModel() = default;
  bool Map();
  std::uint16_t Row(char32_t c) const;
  float Output(const Context& context, std::size_t c) const;

  std::optional<MappedFile> file_;
  std::uint32_t row_count_ = 0;
  std::uint32_t class_count_ = 0;
  const std::uint16_t* row_of_char_ = nullptr;
  const float* input_gates_ = nullptr;
  const float* recurrent_ = nullptr;
  const float* hidden_weights_ = nullptr;
  const float* hidden_bias_ = nullptr;
  const float* output_weights_ = nullptr;
  const float* output_bias_ = nullptr;
  std::vector<float> output_by_unit_;  // output_weights_ transposed
  std::unordered_map<std::string_view, int> class_of_;
};

}  // namespace reading
