#pragma once
// cirrodex-taskbar's window: a thin always-on-top strip with the one-line
// summary of the readings the main program publishes. It listens on the
// companion socket for each new line and reads the summary file at start
// and whenever the file is replaced, so it shows the same text panel tools
// read from that file.

#include <QFileSystemWatcher>
#include <QLabel>
#include <QLocalServer>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace cirrodex {

struct TaskbarPlaces {
  QString summary_file;
  QString socket_path;
};

class TaskbarStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit TaskbarStrip(TaskbarPlaces places, QWidget* parent = nullptr);

  // Takes the socket; false when another companion already has it (or it
  // cannot be made), in which case this one should not run.
  bool listen();
  QString summary() const { return label_->text(); }
  // Reads the summary file now (its first line).
  void read_file();

 signals:
  void summaryChanged(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void show_line(const QByteArray& bytes);

  TaskbarPlaces places_;
  QLabel* label_;
  QLocalServer server_;
  QFileSystemWatcher watcher_;
  QPoint grab_;
};

}  // namespace cirrodex
