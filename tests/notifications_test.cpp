// Desktop notifications over D-Bus on a private session bus with a
// notification server of the test's own: what arrives, and that no server
// or no bus is no error.
#include "platform/qt/dbus_notifications.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QTest>

#include "tests/support/notification_server.h"

namespace cirrodex {
namespace {

using testing::NotificationServer;
using testing::PrivateSessionBus;

TEST(DBusNotifications, TheServerGetsTheTextsInUtf8) {
  PrivateSessionBus bus;
  if (!bus.up()) GTEST_SKIP() << "dbus-daemon could not start";
  NotificationServer server;
  ASSERT_TRUE(server.serve(bus.connect(QStringLiteral("server"))));
  DBusNotifications notifications(bus.connect(QStringLiteral("client")));

  EXPECT_TRUE(notifications.notify("Weather warning for AL", "SEVERE THUNDERSTORM WARNING, HIGHS 85\xB0"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received.isEmpty(); }, 5000));
  const NotificationServer::Received& got = server.received.front();
  EXPECT_EQ(got.app, "Cirrodex");
  EXPECT_EQ(got.icon, "cirrodex");
  EXPECT_EQ(got.summary, "Weather warning for AL");
  EXPECT_EQ(got.body, QString::fromUtf8("SEVERE THUNDERSTORM WARNING, HIGHS 85\u00B0"));
  EXPECT_EQ(got.hints.value(QStringLiteral("urgency")).toInt(), 2);
  EXPECT_EQ(got.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.velmoraworks.Cirrodex"));
  EXPECT_EQ(got.timeout, -1);
}

TEST(DBusNotifications, NoServerAndNoBusAreNoError) {
  PrivateSessionBus bus;
  if (!bus.up()) GTEST_SKIP() << "dbus-daemon could not start";
  QDBusConnection client = bus.connect(QStringLiteral("lonely"));
  DBusNotifications notifications(client);
  EXPECT_TRUE(notifications.notify("Weather warning for AL", "nobody listens"));
  QTest::qWait(100);  // the bus's error answer comes and goes unseen
  EXPECT_FALSE(client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value());

  DBusNotifications nowhere(QDBusConnection(QStringLiteral("never-connected")));
  EXPECT_FALSE(nowhere.notify("Weather warning for AL", "no bus"));
}

}  // namespace
}  // namespace cirrodex
