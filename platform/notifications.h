#pragma once
// Desktop notifications: a short message the desktop shows for a while,
// even when the program's window and icons are hidden.

#include <string>

namespace cirrodex {

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Hands one notification to the desktop (Latin-1 texts) and returns at
  // once; false when there is no desktop to take it. A desktop without a
  // notification server is not an error: nothing is shown.
  virtual bool notify(const std::string& summary, const std::string& body) = 0;
};

}  // namespace cirrodex
