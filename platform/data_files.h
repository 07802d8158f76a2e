#pragma once
// Files the program keeps under bare names in its data folder: pages written
// whole and anew each time (the forecast page), and files it uses for a while
// (a downloaded picture, which the transfer component writes through
// HttpRequest::local_file) that it reads whole, asks after and deletes. A
// port so that the program's tests keep them in memory. Names are bare file
// names, resolved against the current folder (the program keeps its data
// folder current).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cirrodex {

class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // The whole file; nullopt when it cannot be read or is longer than max_bytes.
  virtual std::optional<std::string> read(const std::string& name, std::size_t max_bytes) = 0;
  virtual bool exists(const std::string& name) = 0;
  // Creates or replaces the file with the bytes. Readers see the old file
  // or the new one, never a part; false when it could not be written.
  virtual bool write(const std::string& name, std::string_view bytes) = 0;
  // false when the file existed and could not be removed.
  virtual bool remove(const std::string& name) = 0;
  // The absolute path a viewer opens the file by.
  virtual std::string path(const std::string& name) = 0;
};

// The real files, in the current folder.
class FolderDataFiles final : public DataFiles {
 public:
  std::optional<std::string> read(const std::string& name, std::size_t max_bytes) override;
  bool exists(const std::string& name) override;
  bool write(const std::string& name, std::string_view bytes) override;
  bool remove(const std::string& name) override;
  std::string path(const std::string& name) override;
};

}  // namespace cirrodex
