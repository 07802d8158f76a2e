#pragma once
// Data files in memory that record each change.
//   write: NAME (N bytes) | write failed: NAME | remove: NAME

#include <map>
#include <string>

#include "platform/data_files.h"
#include "platform/fakes/call_log.h"

namespace cirrodex::fakes {

class FakeDataFiles final : public DataFiles {
 public:
  explicit FakeDataFiles(CallLog& log) : log_(log) {}

  std::optional<std::string> read(const std::string& name, std::size_t max_bytes) override {
    const auto it = files_.find(name);
    if (it == files_.end() || it->second.size() > max_bytes) return std::nullopt;
    return it->second;
  }
  bool exists(const std::string& name) override { return files_.contains(name); }
  bool write(const std::string& name, std::string_view bytes) override {
    if (fail_writes) {
      log_.add("write failed: " + name);
      return false;
    }
    files_[name] = std::string(bytes);
    log_.add("write: " + name + " (" + std::to_string(bytes.size()) + " bytes)");
    return true;
  }
  bool remove(const std::string& name) override {
    log_.add("remove: " + name);
    files_.erase(name);
    return true;
  }
  std::string path(const std::string& name) override { return folder.empty() ? std::string() : folder + name; }

  // A file as a download leaves it (no call recorded).
  void put(const std::string& name, std::string content) { files_[name] = std::move(content); }
  const std::map<std::string, std::string>& files() const { return files_; }
  // The file's bytes; "<none>" when it does not exist.
  std::string content(const std::string& name) const {
    const auto it = files_.find(name);
    return it == files_.end() ? std::string("<none>") : it->second;
  }

  bool fail_writes = false;
  // Where the files seem to be; empty: the folder cannot be found.
  std::string folder = "/data/";

 private:
  CallLog& log_;
  std::map<std::string, std::string> files_;
};

}  // namespace cirrodex::fakes
