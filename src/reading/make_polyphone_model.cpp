// Builds the compiled polyphone model at build time from the trained
// network's plain files: chars.tsv and readings.tsv ("index<TAB>text"
// rows), weights.f32 (little-endian float32 tensors) and weights.json (each
// tensor's name, shape and offset in floats). The input half of each LSTM
// gate depends on the character alone, so it is worked out here once per
// character.
//
//   make_polyphone_model MODEL_FOLDER OUTPUT
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "polyphone_model_format.h"
#include "text/utf.h"

namespace {

namespace model = reading::model;

// The width of each character's embedding row. Only the float counts derived from it are checked,
// not the shapes in weights.json.
constexpr std::uint32_t kEmbedding = 64;

// Reads "index<TAB>text" rows.
std::vector<std::string> ReadRows(const std::string& path) {
  std::vector<std::string> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    // Indices must run 0, 1, 2… in order. A missing tab or an index out of order empties the whole
    // result, which main then rejects. An index that is not a number makes std::stoul throw, which
    // ends the program.
    if (tab == std::string::npos || std::stoul(line.substr(0, tab)) != rows.size()) {
      return {};
    }
    rows.push_back(line.substr(tab + 1));
  }
  return rows;
}

// Each tensor's offset in floats, from the one JSON layout the weights come
// with: "name": "…", then its "offset_floats": N.
std::map<std::string, std::size_t> ReadOffsets(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  std::map<std::string, std::size_t> offsets;
  constexpr std::string_view kName = "\"name\": \"";
  constexpr std::string_view kOffset = "\"offset_floats\": ";
  // The text is scanned, not parsed. Each name is paired with the next "offset_floats" after it,
  // and the scan stops when none follows.
  for (std::size_t at = json.find(kName); at != std::string::npos; at = json.find(kName, at)) {
    at += kName.size();
    const std::string name = json.substr(at, json.find('"', at) - at);
    const std::size_t offset = json.find(kOffset, at);
    if (offset == std::string::npos) {
      break;
    }
    // std::stoul reads the leading digits and stops at the comma or brace after them.
    offsets[name] = std::stoul(json.substr(offset + kOffset.size()));
  }
  return offsets;
}

// Pinyin as the table writes it: "u:" as v.
std::string TableSpelling(std::string_view reading) {
  std::string spelled;
  for (std::size_t i = 0; i < reading.size(); ++i) {
    // "nu:e" becomes "nve". The extra ++i skips the colon.
    if (reading.substr(i).starts_with("u:")) {
      spelled += 'v';
      ++i;
    } else {
      spelled += reading[i];
    }
  }
  return spelled;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_polyphone_model MODEL_FOLDER OUTPUT\n";
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<std::string> chars = ReadRows(folder + "/chars.tsv");
  const std::vector<std::string> classes = ReadRows(folder + "/readings.tsv");
  const std::map<std::string, std::size_t> offsets = ReadOffsets(folder + "/weights.json");
  std::ifstream weights_file(folder + "/weights.f32", std::ios::binary);
  std::vector<float> weights;
  // Floats are taken in host byte order, and a partial float at the end is dropped.
  for (float value; weights_file.read(reinterpret_cast<char*>(&value), sizeof value);) {
    weights.push_back(value);
  }
  const std::size_t rows = chars.size();
  const std::size_t count = classes.size();
  // Each tensor with the number of floats it must hold.
  const std::pair<const char*, std::size_t> tensors[] = {
      {"embedding.weight", rows * kEmbedding},
      {"lstm.weight_ih_l0", model::kGates * kEmbedding},
      {"lstm.weight_hh_l0", model::kGates * model::kUnits},
      {"lstm.bias_ih_l0", model::kGates},
      {"lstm.bias_hh_l0", model::kGates},
      {"lstm.weight_ih_l0_reverse", model::kGates * kEmbedding},
      {"lstm.weight_hh_l0_reverse", model::kGates * model::kUnits},
      {"lstm.bias_ih_l0_reverse", model::kGates},
      {"lstm.bias_hh_l0_reverse", model::kGates},
      {"logit_layer.0.weight", model::kHidden * 2 * model::kUnits},
      {"logit_layer.0.bias", model::kHidden},
      {"logit_layer.2.weight", count * model::kHidden},
      {"logit_layer.2.bias", count},
  };
  // These pointers point into weights, which must not change size after this.
  std::map<std::string, const float*> tensor;
  for (const auto& [name, size] : tensors) {
    const auto found = offsets.find(name);
    // The offset plus the float count must fit in what was read. For example, 5000 characters need
    // 5000 × 64 = 320000 floats in embedding.weight.
    if (found == offsets.end() || found->second + size > weights.size()) {
      std::cerr << "make_polyphone_model: no tensor " << name << " of " << size << " floats\n";
      return 1;
    }
    tensor[name] = weights.data() + found->second;
  }
  // Rows up to kEndRow are not mapped from characters. Row numbers must fit the uint16_t entries
  // of row_of_char.
  if (rows <= model::kEndRow || rows > 0xFFFF || count == 0) {
    std::cerr << "make_polyphone_model: cannot read " << folder << "\n";
    return 1;
  }

  // Characters not listed keep kUnknownRow.
  std::vector<std::uint16_t> row_of_char(model::kCharCount, model::kUnknownRow);
  for (std::size_t row = model::kEndRow + 1; row < rows; ++row) {
    const std::optional<std::u16string> c = WidenUtf8(chars[row]);
    // Only a row whose text widens to one UTF-16 unit gets an entry. If a character is listed
    // twice, the later row wins.
    if (c && c->size() == 1) {
      row_of_char[(*c)[0]] = static_cast<std::uint16_t>(row);
    }
  }
  // The first three names give the part computed per character, and the fourth gives the recurrent
  // weights.
  constexpr const char* kDirections[2][4] = {
      {"lstm.weight_ih_l0", "lstm.bias_ih_l0", "lstm.bias_hh_l0", "lstm.weight_hh_l0"},
      {"lstm.weight_ih_l0_reverse", "lstm.bias_ih_l0_reverse", "lstm.bias_hh_l0_reverse",
       "lstm.weight_hh_l0_reverse"}};
  std::vector<float> input_gates;
  input_gates.reserve(rows * 2 * model::kGates);
  const float* embedding = tensor["embedding.weight"];
  // Layout is [row][direction][gate], so row r in direction d starts at (r × 2 + d) × kGates. Both
  // biases and W_ih · embedding are summed in double and stored as float, leaving only the
  // recurrent term for run time.
  for (std::size_t row = 0; row < rows; ++row) {
    for (const auto& direction : kDirections) {
      const float* w = tensor[direction[0]];
      for (std::size_t gate = 0; gate < model::kGates; ++gate) {
        double sum = tensor[direction[1]][gate] + tensor[direction[2]][gate];
        for (std::size_t k = 0; k < kEmbedding; ++k) {
          sum += double{w[gate * kEmbedding + k]} * embedding[row * kEmbedding + k];
        }
        input_gates.push_back(static_cast<float>(sum));
      }
    }
  }
  // Recurrent weights are transposed from [gate][unit] to [unit][gate] in each direction, so all
  // gates of one unit lie together.
  std::vector<float> recurrent;
  for (const auto& direction : kDirections) {
    const float* w = tensor[direction[3]];
    for (std::size_t unit = 0; unit < model::kUnits; ++unit) {
      for (std::size_t gate = 0; gate < model::kGates; ++gate) {
        recurrent.push_back(w[gate * model::kUnits + unit]);
      }
    }
  }
  // The first dense layer goes from [unit][input] to [input][unit], over the 2 × kUnits outputs of
  // both directions.
  std::vector<float> hidden_weights;
  const float* dense = tensor["logit_layer.0.weight"];
  for (std::size_t input = 0; input < 2 * model::kUnits; ++input) {
    for (std::size_t unit = 0; unit < model::kHidden; ++unit) {
      hidden_weights.push_back(dense[unit * 2 * model::kUnits + input]);
    }
  }

  // Value-initialised so every field not set below is zero.
  model::Header header{};
  std::copy(std::begin(model::kMagic), std::end(model::kMagic), header.magic);
  header.row_count = static_cast<std::uint32_t>(rows);
  header.class_count = static_cast<std::uint32_t>(count);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  const auto put = [&out](const void* data, std::size_t bytes) {
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
  };
  // The reader expects this order: header, row map, input gates, recurrent weights, hidden
  // weights, hidden bias, logit weights, logit bias, then the class names.
  put(&header, sizeof header);
  put(row_of_char.data(), row_of_char.size() * sizeof(std::uint16_t));
  put(input_gates.data(), input_gates.size() * sizeof(float));
  put(recurrent.data(), recurrent.size() * sizeof(float));
  put(hidden_weights.data(), hidden_weights.size() * sizeof(float));
  // These three are written in their trained layout, untransposed.
  put(tensor["logit_layer.0.bias"], model::kHidden * sizeof(float));
  put(tensor["logit_layer.2.weight"], count * model::kHidden * sizeof(float));
  put(tensor["logit_layer.2.bias"], count * sizeof(float));
  for (const std::string& reading : classes) {
    char padded[model::kClassBytes] = {};
    const std::string spelled = TableSpelling(reading);
    // At most kClassBytes − 1 bytes are copied, so each name keeps at least one zero byte after
    // it.
    std::copy_n(spelled.begin(), std::min(spelled.size(), sizeof padded - 1), padded);
    put(padded, sizeof padded);
  }
  // put does not check its writes, so this single check after close covers a failed open, write or
  // flush.
  out.close();
  if (!out) {
    std::cerr << "make_polyphone_model: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << "polyphone model: " << rows << " characters, " << count << " readings\n";
  return 0;
}
