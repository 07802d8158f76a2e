#pragma once
// Files in the program's data folder that are written whole and anew each
// time, such as the forecast page: a port so that the program's tests keep
// them in memory. Names are bare file names, resolved against the current
// folder (the program keeps its data folder current).

#include <string>
#include <string_view>

namespace cirrodex {

class DataFiles {
 public:
  virtual ~DataFiles() = default;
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
  bool exists(const std::string& name) override;
  bool write(const std::string& name, std::string_view bytes) override;
  bool remove(const std::string& name) override;
  std::string path(const std::string& name) override;
};

}  // namespace cirrodex
