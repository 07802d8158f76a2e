#include "app/taskbar/taskbar_strip.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocalSocket>
#include <QMenu>
#include <QMouseEvent>

namespace cirrodex {
namespace {

constexpr qint64 kMaxLine = 4096;

}  // namespace

TaskbarStrip::TaskbarStrip(TaskbarPlaces places, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), places_(std::move(places)) {
  setWindowTitle(QStringLiteral("Cirrodex Task Bar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  label_ = new QLabel(QStringLiteral("Cirrodex: waiting for the first reading..."), this);
  label_->setTextFormat(Qt::PlainText);
  layout->addWidget(label_);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x20, 0x28, 0x30));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  label_->setPalette(pal);
  setAutoFillBackground(true);
  setToolTip(QStringLiteral("Drag to move; right-click to close."));

  QObject::connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        // One line per connection; a longer one is cut.
        if (socket->canReadLine() || socket->bytesAvailable() >= kMaxLine) {
          show_line(socket->readLine(kMaxLine));
          socket->disconnectFromServer();
        }
      });
    }
  });
  // The file is replaced whole (renamed over), so its folder is watched.
  const QString folder = QFileInfo(places_.summary_file).absolutePath();
  if (!places_.summary_file.isEmpty() && QDir(folder).exists()) watcher_.addPath(folder);
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { read_file(); });
  read_file();
}

bool TaskbarStrip::listen() {
  if (places_.socket_path.isEmpty()) return true;  // the file alone
  if (server_.listen(places_.socket_path)) return true;
  // Someone answers there: another companion runs.
  QLocalSocket probe;
  probe.connectToServer(places_.socket_path);
  if (probe.waitForConnected(200)) return false;
  // A socket file left behind by a companion that ended badly.
  QLocalServer::removeServer(places_.socket_path);
  return server_.listen(places_.socket_path);
}

void TaskbarStrip::read_file() {
  QFile file(places_.summary_file);
  if (places_.summary_file.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
  show_line(file.readLine(kMaxLine));
}

void TaskbarStrip::show_line(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes).trimmed();
  if (text.isEmpty() || text == label_->text()) return;
  label_->setText(text);
  adjustSize();
  emit summaryChanged(text);
}

void TaskbarStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TaskbarStrip::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - grab_);
}

void TaskbarStrip::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Close Cirrodex Task Bar"), this, &QWidget::close);
  menu.exec(event->globalPos());
}

}  // namespace cirrodex
