#pragma once
// Desktop notifications in memory; records "notify: SUMMARY | BODY".

#include <string>
#include <utility>
#include <vector>

#include "platform/fakes/call_log.h"
#include "platform/notifications.h"

namespace cirrodex::fakes {

class FakeNotifications final : public Notifications {
 public:
  explicit FakeNotifications(CallLog& log) : log_(log) {}

  bool notify(const std::string& summary, const std::string& body) override {
    log_.add("notify: " + summary + " | " + body);
    sent_.emplace_back(summary, body);
    return true;
  }
  const std::vector<std::pair<std::string, std::string>>& sent() const { return sent_; }

 private:
  CallLog& log_;
  std::vector<std::pair<std::string, std::string>> sent_;
};

}  // namespace cirrodex::fakes
