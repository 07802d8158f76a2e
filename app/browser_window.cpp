#include "app/browser_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QStatusBar>

namespace cirrodex {

namespace {
constexpr int kWidth = 536;
constexpr int kHeight = 375;
}  // namespace

TfrmBrowser::TfrmBrowser(HttpTransfer& http, Shell& shell, std::function<void()> closing_sound, QWidget* parent)
    : QMainWindow(parent), closing_sound_(std::move(closing_sound)) {
  setObjectName(QStringLiteral("frmBrowser"));
  setWindowTitle(QStringLiteral("Cirrodex - Internal Browser"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kWidth, kHeight);

  WebBrowser1 = new HtmlView(http, shell, this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  setCentralWidget(WebBrowser1);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open"), this, [this] { open_document(); });
  file->addAction(QStringLiteral("Save &As..."), this, [this] { save_as(); });
  file->addSeparator();
  file->addAction(QStringLiteral("Page Setup..."), this, [this] { page_setup(); });
  file->addAction(QStringLiteral("&Print..."), this, [this] { print(); });
  file->addSeparator();
  file->addAction(QStringLiteral("&Close"), this, &QWidget::close);

  pnlStatus = new QLabel(this);
  pnlAddress = new QLabel(this);
  statusBar()->addWidget(pnlStatus, 3);
  statusBar()->addWidget(pnlAddress, 2);
  connect(WebBrowser1, &HtmlView::statusTextChanged, this, [this](const QString& text) {
    pnlStatus->setText(text);
    pnlAddress->setText(WebBrowser1->address().toString());
  });

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void TfrmBrowser::open_document() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Web Document"), QString(),
                                                    QStringLiteral("HTML Pages (*.html *.htm);;All Files (*)"));
  if (!path.isEmpty()) WebBrowser1->open(QFileInfo(path).absoluteFilePath());
}

void TfrmBrowser::save_as() {
  QString name = QFileInfo(WebBrowser1->address().path()).fileName();
  if (name.isEmpty()) name = QStringLiteral("page.html");
  QFileDialog dialog(this, QStringLiteral("Save As"), name, QStringLiteral("HTML Pages (*.html *.htm);;All Files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QFile out(dialog.selectedFiles().constFirst());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(WebBrowser1->page_bytes()) != WebBrowser1->page_bytes().size() || !out.flush())
    QMessageBox::warning(this, windowTitle(), QStringLiteral("The page could not be saved: %1").arg(out.errorString()));
}

void TfrmBrowser::page_setup() {
  QPageSetupDialog dialog(&printer_, this);
  dialog.exec();
}

void TfrmBrowser::print() {
  QPrintDialog dialog(&printer_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  WebBrowser1->document()->print(&printer_);
}

void TfrmBrowser::closeEvent(QCloseEvent* event) {
  if (closing_sound_) closing_sound_();
  QMainWindow::closeEvent(event);
}

}  // namespace cirrodex
