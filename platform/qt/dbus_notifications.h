#pragma once
// Desktop notifications over D-Bus: org.freedesktop.Notifications on the
// session bus, as every Linux desktop's notification server offers it. The
// call is sent without waiting for its answer, so a slow or missing server
// never holds up the window.

#include <QDBusConnection>
#include <optional>
#include <string>

#include "platform/notifications.h"

namespace cirrodex {

class DBusNotifications final : public Notifications {
 public:
  // The session bus, reached on the first notification only: a run that
  // never has one to show never touches the bus.
  DBusNotifications() = default;
  explicit DBusNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

  bool notify(const std::string& summary, const std::string& body) override;

 private:
  std::optional<QDBusConnection> bus_;
};

}  // namespace cirrodex
