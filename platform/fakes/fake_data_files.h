#pragma once
// Data-folder files in memory; deletions are recorded.
//   delete: NAME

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
  bool remove(const std::string& name) override {
    log_.add("delete: " + name);
    return files_.erase(name) > 0;
  }

  void put(const std::string& name, std::string content) { files_[name] = std::move(content); }
  const std::map<std::string, std::string>& files() const { return files_; }

 private:
  CallLog& log_;
  std::map<std::string, std::string> files_;
};

}  // namespace cirrodex::fakes
