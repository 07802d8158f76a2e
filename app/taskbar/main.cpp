// cirrodex-taskbar: the companion strip that shows the main program's
// summary of the readings. One runs at a time; a second one ends at once.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/taskbar/taskbar_strip.h"
#include "platform/local_taskbar_channel.h"
#include "platform/session_platform.h"

int main(int argc, char** argv) {
  // The strip places itself, which a Wayland client cannot: XWayland it is.
  if (const auto platform = cirrodex::session_platform())
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
  QApplication app(argc, argv);
  const cirrodex::TaskbarTargets targets = cirrodex::taskbar_targets();
  cirrodex::TaskbarStrip strip(
      {QString::fromStdString(targets.summary_file), QString::fromStdString(targets.socket_path)});
  if (!strip.listen()) return 0;
  strip.adjustSize();
  // The top right corner of the screen, out of the way of most panels' menus.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    strip.move(area.right() - strip.width() - 8, area.top() + 8);
  }
  strip.show();
  return QApplication::exec();
}
