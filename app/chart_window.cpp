#include "app/chart_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/latin1_text.h"

namespace cirrodex {
namespace {

constexpr int kChartWidth = 601, kChartHeight = 361;

}  // namespace

TfrmChart::TfrmChart(DailyChart& chart, Host& host, ChartWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      daily_(chart),
      host_(host),
      hooks_(std::move(hooks)) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  menus_ = new QMenuBar(this);
  QMenu* file = menus_->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Save As Bitmap"), this, [this] { save_as_bitmap(); });
  file->addAction(QStringLiteral("&Print"), this, [this] { print_chart(); });
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
  QMenu* options = menus_->addMenu(QStringLiteral("&Options"));
  options->addAction(QStringLiteral("Change &Background Color..."), this, [this] { change_background(); });
  options->addAction(QStringLiteral("Change Main &Grid Color..."), this, [this] { change_grid(); });
  QMenu* view = menus_->addMenu(QStringLiteral("&View"));
  view->addAction(QStringLiteral("&1 - Temperature && Humidity"), this, [this] { show_combined(); });
  layout->setMenuBar(menus_);

  Chart1 = new ChartView(this);
  Chart1->setFixedSize(kChartWidth, kChartHeight);
  Chart1->set_x_title(QStringLiteral("# of Entries"));
  layout->addWidget(Chart1);
  // The credit sits on the chart's lower right corner, a sibling of the
  // chart so that it can come in front of everything.
  lblCredit = new QLabel(QStringLiteral("Cirrodex charts"), this);
  lblCredit->setStyleSheet(QStringLiteral("color: navy; background: transparent; font-size: 9px;"));
  lblCredit->adjustSize();
  lblCredit->setAttribute(Qt::WA_TransparentForMouseEvents);
  QObject::connect(Chart1, &ChartView::mouseUsed, lblCredit, &QWidget::raise);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(6, 0, 6, 4);
  auto* left = new QVBoxLayout;
  lblYValue = new QLabel(QStringLiteral("Y Value:"), this);
  lblTip = new QLabel(QStringLiteral("Tip:  You can SCROLL the chart by holding down the left mouse button and moving "
                                     "the mouse.  To ZOOM, hold down the right mouse button and move the mouse at an "
                                     "angle.  To reset view, double-click on the chart."),
                      this);
  lblTip->setWordWrap(true);
  QFont small = lblTip->font();
  small.setPixelSize(10);
  lblTip->setFont(small);
  left->addWidget(lblYValue);
  left->addWidget(lblTip);
  row->addLayout(left, 1);
  btnSave = new QPushButton(QStringLiteral("&Save as Bitmap"), this);
  btnSave->setToolTip(QStringLiteral("Save the chart as a bmp file..."));
  btnSave->setDefault(true);
  btnPrint = new QPushButton(QStringLiteral("&Print Chart"), this);
  btnPrint->setToolTip(QStringLiteral("Print the chart..."));
  row->addWidget(btnSave);
  row->addWidget(btnPrint);
  layout->addLayout(row);
  QObject::connect(btnSave, &QPushButton::clicked, this, [this] { save_as_bitmap(); });
  QObject::connect(btnPrint, &QPushButton::clicked, this, [this] { print_chart(); });
  QObject::connect(Chart1, &ChartView::yValueChanged, this,
                   [this](const QString& y) { lblYValue->setText(QStringLiteral("Y Value: ") + y); });

  // 601 by 418 of client area below the menu bar.
  setFixedSize(kChartWidth, 418 + menus_->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfrmChart::clear_chart() { Chart1->clear(); }
void TfrmChart::set_caption(const std::string& text) { setWindowTitle(latin1(text)); }
void TfrmChart::set_title(const std::string& text) { Chart1->set_title(latin1(text)); }
void TfrmChart::set_y_title(const std::string& text) { Chart1->set_y_title(latin1(text)); }
void TfrmChart::set_y_axis(const ChartAxis& axis) { Chart1->set_y_axis(axis.maximum, axis.decimals); }

void TfrmChart::add_curve(CurveColour colour) { Chart1->add_curve(colour == CurveColour::Red ? Qt::red : Qt::yellow); }

void TfrmChart::add_point(const ChartPoint& point) {
  Chart1->add_point({static_cast<double>(point.x), point.y, latin1(point.label)});
}

void TfrmChart::place_credit() {
  const QRect chart = Chart1->geometry();
  lblCredit->move(chart.right() - lblCredit->width() - 4, chart.bottom() - lblCredit->height() - 2);
  lblCredit->raise();
}

void TfrmChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  place_credit();
  // A restore from the task bar is no new opening.
  if (!event->spontaneous()) daily_.open(*this);
}

void TfrmChart::show_combined() { daily_.combined(*this); }

void TfrmChart::save_as_bitmap() {
  Chart1->lower();
  place_credit();
  repaint();
  const QSize size_before = size();
  setFixedSize(Chart1->width() + 10, Chart1->height() + 30 + menus_->height());
  host_.pause(500);
  repaint();
  const QPixmap picture = grab(QRect(0, menus_->height(), width(), height() - menus_->height()));
  QWidget saving(this, Qt::Dialog);
  try {
    saving.setWindowTitle(QStringLiteral("Cirrodex - saving file"));
    auto* row = new QHBoxLayout(&saving);
    auto* icon = new QLabel(&saving);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("Saving Image file...  Please wait..."), &saving));
    saving.show();
    host_.pause(100);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::clipboard()->setPixmap(picture);
    const QImage image = QGuiApplication::clipboard()->image();
    if (!(image.isNull() ? picture.toImage() : image).save(QStringLiteral("Chart.bmp"), "BMP"))
      throw std::runtime_error("Chart.bmp could not be written.");
    QApplication::restoreOverrideCursor();
    saving.hide();
  } catch (const std::exception&) {
    QApplication::restoreOverrideCursor();
    saving.hide();
    setFixedSize(size_before);
    throw;  // to the program's error report
  }
  host_.message_box("Chart.bmp was created in your Cirrodex folder.", MessageKind::Information, MessageButtons::Ok);
  setFixedSize(size_before);
  hooks_.play_sound("sMnuC");
}

void TfrmChart::print_chart() {
  hooks_.play_sound("sMnuC");
  const QImage picture = grab(QRect(0, menus_->height(), width(), height() - menus_->height())).toImage();
  if (!hooks_.print(this, picture))
    host_.message_box("Error occurred trying to print.", MessageKind::Error, MessageButtons::Ok);
}

void TfrmChart::change_background() {
  const QColor c = QColorDialog::getColor(Chart1->background(), this);
  if (c.isValid()) Chart1->set_background(c);
}

void TfrmChart::change_grid() {
  const QColor c = QColorDialog::getColor(Chart1->grid_colour(), this);
  if (c.isValid()) Chart1->set_grid_colour(c);
}

void TfrmChart::closeEvent(QCloseEvent* event) {
  Chart1->clear();
  hooks_.play_sound("sOkay");
  event->accept();
}

}  // namespace cirrodex
