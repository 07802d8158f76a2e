// cirrodex-taskbar's strip: the summary file at start, each line the main
// program's channel delivers over the socket, and one companion at a time.
// With CIRRODEX_SCREENSHOTS set to a folder, the strip is saved there.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/taskbar/taskbar_strip.h"
#include "platform/local_taskbar_channel.h"

namespace cirrodex {
namespace {

TEST(TaskbarStrip, ShowsTheFileThenEachDeliveredSummary) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = dir.filePath(QStringLiteral("taskbar-summary.txt")).toStdString();
  const std::string socket = dir.filePath(QStringLiteral("taskbar.socket")).toStdString();
  std::ofstream(file) << "Austin, TX: 75\xC2\xB0"
                         "F Clear\n";

  TaskbarStrip strip({QString::fromStdString(file), QString::fromStdString(socket)});
  EXPECT_EQ(strip.summary(), QStringLiteral("Austin, TX: 75\u00B0F Clear"));
  ASSERT_TRUE(strip.listen());
  TaskbarStrip second({QString::fromStdString(file), QString::fromStdString(socket)});
  EXPECT_FALSE(second.listen()) << "one companion at a time";

  QSignalSpy changed(&strip, &TaskbarStrip::summaryChanged);
  LocalTaskbarChannel channel({file, socket});
  const TaskbarDelivery d = channel.deliver(
      "Austin, TX: 77\xB0"
      "F Sunny");
  EXPECT_TRUE(d.written);
  EXPECT_TRUE(d.delivered);
  // The line arrives through the event loop.
  ASSERT_TRUE(changed.wait());
  EXPECT_EQ(strip.summary(), QStringLiteral("Austin, TX: 77\u00B0F Sunny"));

  if (const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS"); !folder.isEmpty()) {
    strip.show();
    strip.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/taskbar.png"));
  }
}

}  // namespace
}  // namespace cirrodex
