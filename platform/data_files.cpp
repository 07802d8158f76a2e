#include "platform/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files.h"

namespace cirrodex {

std::optional<std::string> FolderDataFiles::read(const std::string& name, std::size_t max_bytes) {
  return read_whole_file(name, max_bytes).bytes;
}

bool FolderDataFiles::exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

bool FolderDataFiles::write(const std::string& name, std::string_view bytes) {
  const std::string full = path(name);
  return !full.empty() && write_file_atomically(full, bytes);
}

bool FolderDataFiles::remove(const std::string& name) { return ::unlink(name.c_str()) == 0 || errno == ENOENT; }

std::string FolderDataFiles::path(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  std::vector<char> folder(4096);
  if (::getcwd(folder.data(), folder.size()) == nullptr) return {};
  std::string full(folder.data());
  if (full.back() != '/') full += '/';
  return full + name;
}

}  // namespace cirrodex
