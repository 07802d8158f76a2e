#pragma once
// Files the program keeps under bare names in its working (data) folder
// while it uses them, such as a downloaded picture: read whole, asked
// after and deleted through this port, so the program's tests keep them in
// memory. The transfer component writes them (HttpRequest::local_file).

#include <cstddef>
#include <optional>
#include <string>

namespace cirrodex {

class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // The whole file; nullopt when it cannot be read or is longer than max_bytes.
  virtual std::optional<std::string> read(const std::string& name, std::size_t max_bytes) = 0;
  virtual bool exists(const std::string& name) = 0;
  // false when it could not be deleted (a missing file included).
  virtual bool remove(const std::string& name) = 0;
};

// The files of the current folder (the program makes its data folder
// current at start).
class FolderDataFiles final : public DataFiles {
 public:
  std::optional<std::string> read(const std::string& name, std::size_t max_bytes) override;
  bool exists(const std::string& name) override;
  bool remove(const std::string& name) override;
};

}  // namespace cirrodex
