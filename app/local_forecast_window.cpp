#include "app/local_forecast_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <algorithm>

#include "skins/skin_painter.h"

namespace cirrodex {

namespace {
constexpr int kWidth = 465;
constexpr int kHeight = 432;
constexpr double kPrintMarginMm = 20.0;
}  // namespace

TfrmLocalForecast::TfrmLocalForecast(HttpTransfer& http, Shell& shell, std::string kind, LocalForecastHooks hooks,
                                     QWidget* parent)
    : QMainWindow(parent), kind_(std::move(kind)), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("frmLocalForecast"));
  setWindowTitle(QStringLiteral("Cirrodex - Local Forecast"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kWidth, kHeight);

  auto* panel = new QWidget(this);
  setCentralWidget(panel);
  htmlLite = new HtmlView(http, shell, panel);
  htmlLite->setObjectName(QStringLiteral("htmlLite"));
  // The Windows faces by their metric-compatible Debian families.
  htmlLite->document()->setDefaultFont(QFont(mapped_family("Times New Roman")));
  htmlLite->document()->setDefaultStyleSheet(
      QStringLiteral("a { color: red; } pre, code, tt, kbd, samp { font-family: '%1'; }")
          .arg(mapped_family("Courier New")));
  QPalette links = htmlLite->palette();
  links.setColor(QPalette::Link, Qt::red);
  htmlLite->setPalette(links);

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  options->addAction(QStringLiteral("&Print"), this, [this] { print(); });
  options->addAction(QStringLiteral("&Close"), this, &QWidget::close);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* contents = help->addAction(QStringLiteral("Help &Contents (F1)"), this, [this] {
    if (hooks_.open_help) hooks_.open_help();
  });
  contents->setShortcut(QKeySequence(Qt::Key_F1));

  pnlStatus = new QLabel(this);
  statusBar()->addWidget(pnlStatus, 1);
  connect(htmlLite, &HtmlView::statusTextChanged, pnlStatus, &QLabel::setText);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void TfrmLocalForecast::prepare_printer(QPrinter& printer) const {
  printer.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                         QPageLayout::Millimeter);
  printer.setFromTo(1, 9999);
}

void TfrmLocalForecast::print() {
  QPrinter printer;
  prepare_printer(printer);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  htmlLite->document()->print(&printer);
}

void TfrmLocalForecast::showEvent(QShowEvent* event) {
  QPalette white = htmlLite->palette();
  white.setColor(QPalette::Base, Qt::white);
  htmlLite->setPalette(white);
  QMainWindow::showEvent(event);
}

void TfrmLocalForecast::resizeEvent(QResizeEvent* event) {
  // Measured on the window's outer size, title bar and borders included.
  const QRect frame = frameGeometry();
  htmlLite->setGeometry(6, 6, std::max(0, frame.width() - 12), std::max(0, frame.height() - 154));
  QMainWindow::resizeEvent(event);
}

void TfrmLocalForecast::closeEvent(QCloseEvent* event) {
  if (hooks_.closed) hooks_.closed();
  QMainWindow::closeEvent(event);
}

}  // namespace cirrodex
