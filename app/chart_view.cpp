#include "app/chart_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace cirrodex {
namespace {

constexpr int kTicks = 10;
const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);

QFont font_px(const char* family, int pixels, bool bold, bool italic = false) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// The smallest step of 1, 2 or 5 times a power of ten that gives at most
// ten steps up to value.
double round_up(double value, double at_least) {
  if (value <= at_least) return at_least;
  const double raw = value / kTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power * kTicks;
  return value;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  setAutoFillBackground(false);
  reset_view();
}

void ChartView::clear() {
  curves_.clear();
  reset_view();
  update();
}

void ChartView::add_curve(const QColor& colour) { curves_.push_back(Curve{colour, {}}); }

void ChartView::add_point(const Point& point) {
  if (curves_.empty()) add_curve(Qt::red);
  curves_.back().points.push_back(point);
  // The whole view grows with the points; a zoomed view stays as it is.
  if (!zoomed_) reset_view();
  repaint();
}

void ChartView::set_title(const QString& title) {
  title_ = title;
  update();
}

void ChartView::set_y_title(const QString& title) {
  y_title_ = title;
  update();
}

void ChartView::set_y_axis(double maximum, int decimals) {
  y_max_ = maximum;
  y_decimals_ = decimals;
  if (!zoomed_) reset_view();
  update();
}

void ChartView::set_background(const QColor& colour) {
  background_ = colour;
  update();
}

void ChartView::set_grid_colour(const QColor& colour) {
  grid_ = colour;
  update();
}

QRectF ChartView::full_view() const {
  // The axes' maxima, widened when a reading lies beyond them (a day of
  // many readings, a pressure in hectopascals, a frost).
  double x_hi = x_max_, y_lo = 0, y_hi = y_max_;
  for (const Curve& c : curves_)
    for (const Point& p : c.points) {
      x_hi = std::max(x_hi, p.x);
      y_lo = std::min(y_lo, p.y);
      y_hi = std::max(y_hi, p.y);
    }
  x_hi = round_up(x_hi, x_max_);
  y_hi = round_up(y_hi, y_max_);
  if (y_lo < 0) y_lo = -round_up(-y_lo, y_hi / kTicks);
  return {0, y_lo, x_hi, y_hi - y_lo};
}

void ChartView::reset_view() {
  view_ = full_view();
  zoomed_ = false;
}

QRectF ChartView::plot_area() const {
  return QRectF(kLeft, kTop, std::max(1, width() - kLeft - kRight), std::max(1, height() - kTop - kBottom));
}

QPointF ChartView::to_data(const QPointF& pixel) const {
  const QRectF a = plot_area();
  return {view_.x() + (pixel.x() - a.left()) / a.width() * view_.width(),
          view_.y() + (a.bottom() - pixel.y()) / a.height() * view_.height()};
}

QPointF ChartView::to_pixel(const QPointF& value) const {
  const QRectF a = plot_area();
  return {a.left() + (value.x() - view_.x()) / view_.width() * a.width(),
          a.bottom() - (value.y() - view_.y()) / view_.height() * a.height()};
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kSilver);
  const QRectF area = plot_area();
  p.fillRect(area, background_);

  // The main grid across the plot, horizontal lines only.
  p.setFont(font_px("Small Fonts", 9, false));
  const QFontMetrics scale(p.font());
  for (int i = 0; i <= kTicks; ++i) {
    const double y = area.bottom() - area.height() * i / kTicks;
    const double value = view_.y() + view_.height() * i / kTicks;
    if (i > 0 && i < kTicks) {
      p.setPen(QPen(grid_, 1, Qt::DotLine));
      p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.setPen(Qt::black);
    p.drawLine(QPointF(area.left() - 3, y), QPointF(area.left(), y));
    p.setPen(kNavy);
    const QString text = QString::number(value, 'f', y_decimals_);
    p.drawText(QRectF(0, y - 6, area.left() - 5, 12), Qt::AlignRight | Qt::AlignVCenter, text);
  }
  for (int i = 0; i <= kTicks; ++i) {
    const double x = area.left() + area.width() * i / kTicks;
    const double value = view_.x() + view_.width() * i / kTicks;
    p.setPen(Qt::black);
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
    p.setPen(kNavy);
    const double shown = std::round(value);
    p.drawText(QRectF(x - 20, area.bottom() + 4, 40, scale.height()), Qt::AlignHCenter | Qt::AlignTop,
               QString::number(shown, 'f', 0));
  }
  p.setPen(Qt::black);
  p.drawRect(area);

  // Titles in maroon.
  p.setPen(kMaroon);
  p.setFont(font_px("Arial", 12, true));
  p.drawText(QRectF(0, 5, width(), 20), Qt::AlignHCenter | Qt::AlignTop, title_);
  p.setFont(font_px("Arial", 11, true));
  p.drawText(QRectF(area.left(), area.bottom() + 20, area.width(), 18), Qt::AlignHCenter | Qt::AlignTop, x_title_);
  p.save();
  p.translate(5, area.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-area.height() / 2, 0, area.height(), 16), Qt::AlignHCenter | Qt::AlignTop, y_title_);
  p.restore();

  // The curves, clipped to the plot, each point with its marker and label.
  p.setClipRect(area);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont label_font = font_px("Arial", 9, false, true);  // 7 points at 96 dpi
  for (const Curve& c : curves_) {
    QPolygonF line;
    for (const Point& pt : c.points) line << to_pixel({pt.x, pt.y});
    p.setPen(QPen(c.colour, 2));
    p.drawPolyline(line);
    p.setFont(label_font);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const QPointF at = line[static_cast<int>(i)];
      p.setPen(Qt::white);
      p.setBrush(Qt::white);
      p.drawEllipse(at, 3, 3);
      p.drawText(at + QPointF(5, -4), c.points[i].label);
    }
    p.setBrush(Qt::NoBrush);
  }
  if (!rubber_.isNull()) {
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    p.drawRect(rubber_);
  }
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  emit mouseUsed();
  if (dragging_ != Qt::NoButton) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  dragging_ = event->button();
  from_ = event->position();
  view_at_press_ = view_;
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (plot_area().contains(at))
    emit yValueChanged(QString::number(to_data(at).y(), 'f', y_decimals_ == 0 ? 1 : y_decimals_));
  if (dragging_ == Qt::LeftButton) {
    // The data follows the mouse.
    const QRectF a = plot_area();
    const double dx = (at.x() - from_.x()) / a.width() * view_at_press_.width();
    const double dy = (at.y() - from_.y()) / a.height() * view_at_press_.height();
    view_ = view_at_press_.translated(-dx, dy);
    zoomed_ = true;
    update();
  } else if (dragging_ == Qt::RightButton) {
    rubber_ = QRectF(from_, at).normalized();
    update();
  }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseUsed();
  if (event->button() != dragging_) return;
  if (dragging_ == Qt::RightButton) {
    const QRectF r = QRectF(from_, event->position()).normalized();
    // Dragged at an angle: both sides have some length.
    if (r.width() >= 3 && r.height() >= 3) {
      const QPointF lo = to_data(r.bottomLeft());
      const QPointF hi = to_data(r.topRight());
      const QRectF full = full_view();
      const double w = std::max(hi.x() - lo.x(), full.width() / kMaxZoom);
      const double h = std::max(hi.y() - lo.y(), full.height() / kMaxZoom);
      view_ = QRectF(lo.x(), lo.y(), w, h);
      zoomed_ = true;
    }
    rubber_ = QRectF();
  }
  dragging_ = Qt::NoButton;
  update();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent*) {
  emit mouseUsed();
  reset_view();
  update();
}

}  // namespace cirrodex
