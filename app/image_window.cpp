#include "app/image_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollBar>
#include <QShowEvent>

#include "app/latin1_text.h"
#include "skins/skin_painter.h"

namespace cirrodex {

// The picture, painted at the top left; what it leaves transparent shows
// the scroll area's background.
class PictureArea final : public QWidget {
 public:
  explicit PictureArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }
  void set_image(const QImage& image) {
    image_ = image;
    resize(image_.isNull() ? QSize(0, 0) : image_.size());
    update();
  }
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

namespace {

constexpr int kSpeeds[] = {50, 100, 200, 400, 800};

}  // namespace

TfrmImage::TfrmImage(ImageWindowLogic& logic, Host& host, QWidget* main_window, std::function<void()> open_help,
                     QWidget* parent)
    : QMainWindow(parent), logic_(logic), host_(host), main_window_(main_window), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("frmImage"));
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(false);
  scroll_->setFrameShape(QFrame::NoFrame);
  picture_ = new PictureArea(scroll_);
  scroll_->setWidget(picture_);
  scroll_->viewport()->setAutoFillBackground(true);
  setCentralWidget(scroll_);
  set_white_sheet(false);
  build_menus();
  animation_.setSingleShot(true);
  QObject::connect(&animation_, &QTimer::timeout, this, [this] { next_frame(); });
  resize(332, 316);
  logic_.set_view(this);
}

TfrmImage::~TfrmImage() { logic_.set_view(nullptr); }

void TfrmImage::build_menus() {
  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  QMenu* maximize = options->addMenu(QStringLiteral("&Maximize on open"));
  auto* choice = new QActionGroup(this);
  mnuYes = maximize->addAction(QStringLiteral("&Yes"));
  mnuNo = maximize->addAction(QStringLiteral("&No"));
  for (QAction* a : {mnuYes, mnuNo}) {
    a->setCheckable(true);
    choice->addAction(a);
  }
  mnuNo->setChecked(true);
  QObject::connect(mnuYes, &QAction::triggered, this, [this] { logic_.choose_maximize_on_open(true); });
  QObject::connect(mnuNo, &QAction::triggered, this, [this] { logic_.choose_maximize_on_open(false); });
  options->addSeparator();
  mnuSaveFile = options->addAction(QStringLiteral("Save As &File..."));
  QObject::connect(mnuSaveFile, &QAction::triggered, this, [this] { save_file_dialog(); });
  // Available once the program has given the wallpaper routine.
  mnuSaveWallpaper = options->addAction(QStringLiteral("Save As &Wallpaper"));
  mnuSaveWallpaper->setEnabled(false);
  QObject::connect(mnuSaveWallpaper, &QAction::triggered, this, [this] { save_as_wallpaper(do_wallpaper_); });
  options->addSeparator();
  mnuPrint = options->addAction(QStringLiteral("&Print"));
  QObject::connect(mnuPrint, &QAction::triggered, this, [this] { print_dialog(); });
  mnuClose = options->addAction(QStringLiteral("&Close"));
  QObject::connect(mnuClose, &QAction::triggered, this, [this] { close(); });

  QMenu* speed = menuBar()->addMenu(QStringLiteral("&Animation"))->addMenu(QStringLiteral("&Speed"));
  auto* speeds = new QActionGroup(this);
  for (const int percent : kSpeeds) {
    QAction* a = speed->addAction(QStringLiteral("&%1%").arg(percent));
    a->setCheckable(true);
    a->setData(percent);
    a->setChecked(percent == 100);
    speeds->addAction(a);
    speeds_[percent] = a;
    QObject::connect(a, &QAction::triggered, this, [this, percent] { logic_.choose_speed(percent); });
  }

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* contents = help->addAction(QStringLiteral("Help &Contents (F1)"));
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(contents, &QAction::triggered, this, [this] {
    if (open_help_) open_help_();
  });
}

QAction* TfrmImage::speed_item(int percent) const {
  const auto it = speeds_.find(percent);
  return it == speeds_.end() ? nullptr : it->second;
}

// --- ImageView ----------------------------------------------------------------

void TfrmImage::set_caption(const std::string& title) { setWindowTitle(latin1(title)); }

void TfrmImage::reset_size() {
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
  setWindowState(Qt::WindowNoState);
  resize(332, 316);
  repaint();
}

void TfrmImage::show_pass(const Picture& picture) {
  if (!isVisible()) return;
  picture_->set_image(to_qimage(picture));
  picture_->repaint();  // the decoding goes on without the event loop
}

void TfrmImage::set_image(std::unique_ptr<LoadedImage> image) {
  animation_.stop();
  image_ = std::move(image);
  has_next_ = false;
  // A new picture plays at its own pace; the speed's check mark stays.
  speed_ = 100;
  if (!image_) {
    show_frame(QImage());
    return;
  }
  show_frame(to_qimage(image_->picture()));
  if (image_->animated()) {
    shown_delay_ = image_->gif->delay_ms();
    prepare_next();
    schedule_next();
  }
}

void TfrmImage::clear_image() {
  animation_.stop();
  image_.reset();
  has_next_ = false;
  next_ = QImage();
  show_frame(QImage());
}

void TfrmImage::show_window() {
  show();
  raise();
  activateWindow();
  repaint();
}

void TfrmImage::hide_window() { hide(); }

void TfrmImage::set_maximized(bool maximized) { setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState); }

void TfrmImage::set_white_sheet(bool on) {
  white_ = on;
  const bool shown = isVisible();
  if (windowFlags().testFlag(Qt::WindowMaximizeButtonHint) == on) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, !on);
    if (shown) show();  // new window flags hide a window
  }
  QPalette palette = scroll_->viewport()->palette();
  palette.setColor(QPalette::Window, on ? Qt::white : Qt::black);
  scroll_->viewport()->setPalette(palette);
}

void TfrmImage::check_maximize_choice(bool yes) {
  mnuYes->setChecked(yes);
  mnuNo->setChecked(!yes);
}

void TfrmImage::check_speed(int percent) {
  for (const auto& [p, action] : speeds_) action->setChecked(p == percent);
}

void TfrmImage::set_animation_speed(int percent) {
  speed_ = percent;
  animation_.stop();
  schedule_next();
  update();
}

void TfrmImage::set_busy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TfrmImage::restore_main_window() {
  if (main_window_ != nullptr)
    main_window_->setWindowState(main_window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// --- the animation ----------------------------------------------------------------

void TfrmImage::show_frame(const QImage& frame) { picture_->set_image(frame); }

QImage TfrmImage::shown_frame() const { return picture_->image(); }

void TfrmImage::prepare_next() {
  has_next_ = image_ && image_->gif && image_->gif->advance();
  next_ = has_next_ ? to_qimage(image_->gif->frame()) : QImage();
}

int TfrmImage::frame_interval_ms() const { return animation_.isActive() ? animation_.interval() : -1; }

void TfrmImage::schedule_next() {
  if (!has_next_ || speed_ <= 0) return;
  animation_.start(std::max(10, shown_delay_ * 100 / speed_));
}

void TfrmImage::next_frame() {
  if (!has_next_ || !image_ || !image_->gif) return;
  show_frame(next_);
  shown_delay_ = image_->gif->delay_ms();
  // The frame after it is decoded now, while this one is on the screen.
  prepare_next();
  schedule_next();
}

// --- the window's commands --------------------------------------------------------

void TfrmImage::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) logic_.on_show();
}

void TfrmImage::closeEvent(QCloseEvent* event) {
  logic_.close_window();
  event->accept();
}

void TfrmImage::save_file_dialog() {
  QFileDialog dialog(this, QStringLiteral("Save Image As..."));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  const QStringList filters = {QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"),
                               QStringLiteral("GIF Image (*.gif)"), QStringLiteral("JPEG Image File (*.jpg)"),
                               QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")};
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.at(4));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  logic_.save_as(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

void TfrmImage::print_dialog() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dialog.exec() != QDialog::Accepted) return;
  if (const std::string problem = print_picture(printer); !problem.empty()) {
    host_.beep();
    host_.show_status(problem);
  }
}

std::string TfrmImage::print_picture(QPrinter& printer) {
  const QImage area = centralWidget()->grab().toImage();
  if (area.isNull()) return "There is nothing to print.";
  QPainter painter;
  if (!painter.begin(&printer)) return "Printing failed: the printer could not be started.";
  const QRect page = painter.viewport();
  // The size it has on the screen, in the printer's dots.
  const double scale = static_cast<double>(printer.logicalDpiX()) / std::max(1, logicalDpiX());
  QSize size(static_cast<int>(area.width() * scale), static_cast<int>(area.height() * scale));
  if (size.width() > page.width() || size.height() > page.height()) size.scale(page.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(page.topLeft(), size), area);
  if (!painter.end()) return "Printing failed: the printer did not take the page.";
  return {};
}

void TfrmImage::set_wallpaper_routine(std::function<void()> do_wallpaper) {
  do_wallpaper_ = std::move(do_wallpaper);
  mnuSaveWallpaper->setEnabled(static_cast<bool>(do_wallpaper_));
}

void TfrmImage::save_as_wallpaper(const std::function<void()>& do_wallpaper) {
  if (ImageWindowLogic::needs_window_capture(windowTitle().toLatin1().toStdString())) {
    move(0, 0);
    const QSize picture = picture_->image().size();
    resize(picture.width() + 10, picture.height() + 60);
    host_.pause(500);
    repaint();
    // Straight to the file: the clipboard keeps what the user put there.
    centralWidget()->grab().toImage().save(QStringLiteral("cirrodex.bmp"), "BMP");
  }
  if (do_wallpaper) do_wallpaper();
}

}  // namespace cirrodex
