#include "platform/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace cirrodex {

std::optional<std::string> FolderDataFiles::read(const std::string& name, std::size_t max_bytes) {
  return read_whole_file(name, max_bytes).bytes;
}

bool FolderDataFiles::exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

bool FolderDataFiles::remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

}  // namespace cirrodex
