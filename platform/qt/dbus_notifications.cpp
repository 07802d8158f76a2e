#include "platform/qt/dbus_notifications.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/desktop_id.h"

namespace cirrodex {

namespace {
QString from_latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

bool DBusNotifications::notify(const std::string& summary, const std::string& body) {
  if (!bus_) bus_ = QDBusConnection::sessionBus();
  if (!bus_->isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  // A severe-weather warning is urgent: the server keeps it until it is seen.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(2));
  hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopId));
  call << QStringLiteral("Cirrodex") << 0U << QStringLiteral("cirrodex") << from_latin1(summary) << from_latin1(body)
       << QStringList() << hints << -1;
  // No reply is awaited: without a server the bus answers with an error
  // that nobody needs to see.
  call.setAutoStartService(true);
  return bus_->send(call);
}

}  // namespace cirrodex
