#pragma once
// A private D-Bus session for the tests (its own dbus-daemon) and a tiny
// desktop notification server on it that keeps what it was sent.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

namespace cirrodex::testing {

class PrivateSessionBus {
 public:
  PrivateSessionBus() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateSessionBus() {
    daemon_.kill();
    daemon_.waitForFinished(2000);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  bool up() const { return !address_.isEmpty(); }
  const QString& address() const { return address_; }
  // A connection of its own (each name connects once).
  QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

 private:
  QProcess daemon_;
  QString address_;
};

class NotificationServer final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Received {
    QString app, icon, summary, body;
    QVariantMap hints;
    int timeout = 0;
  };
  QList<Received> received;

  // Serves on the connection; false when the name or the object is taken.
  bool serve(QDBusConnection bus) {
    return bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
  }

 public slots:
  uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout) {
    (void)replaces_id;
    (void)actions;
    received.append({app_name, app_icon, summary, body, hints, expire_timeout});
    return static_cast<uint>(received.size());
  }
  QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

}  // namespace cirrodex::testing
