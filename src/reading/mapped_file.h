// A file mapped read-only into memory, for the compiled tables that are
// used in place: only the pages that reading touches become resident.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace reading {

class MappedFile {
 public:
  // Empty when the file cannot be opened or mapped.
  static std::optional<MappedFile> Open(const std::string& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  std::span<const char> Bytes() const { return {bytes_, size_}; }

 private:
  MappedFile(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace reading
