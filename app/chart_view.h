#pragma once
// ChartView, the daily charts' XY graph: curves of points with their
// colours, white point markers and per-point text labels, a title, axis
// titles with maxima and decimals, the main grid, zoom with the right
// button (a rectangle dragged at an angle, at most ten times), pan with the
// left, the full view again on a double click, and the Y value under the
// mouse. A small widget of our own: the charts need nothing more, and these
// mouse buttons and labels would be our own code on Qt's chart module too.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace cirrodex {

class ChartView final : public QWidget {
  Q_OBJECT

 public:
  struct Point {
    double x = 0;
    double y = 0;
    QString label;
  };
  struct Curve {
    QColor colour;
    std::vector<Point> points;
  };
  // Margins of the plot area inside the widget, in pixels.
  static constexpr int kLeft = 60, kRight = 15, kTop = 30, kBottom = 50;
  static constexpr double kMaxZoom = 10;

  explicit ChartView(QWidget* parent = nullptr);

  void clear();
  void add_curve(const QColor& colour);
  // To the last curve; the chart repaints at once.
  void add_point(const Point& point);
  void set_title(const QString& title);
  void set_x_title(const QString& title) { x_title_ = title; }
  void set_y_title(const QString& title);
  void set_y_axis(double maximum, int decimals);
  void set_background(const QColor& colour);
  void set_grid_colour(const QColor& colour);

  const std::vector<Curve>& curves() const { return curves_; }
  QString title() const { return title_; }
  QString y_title() const { return y_title_; }
  QColor background() const { return background_; }
  QColor grid_colour() const { return grid_; }
  int y_decimals() const { return y_decimals_; }
  // The data range shown now, and the whole one.
  QRectF view() const { return view_; }
  QRectF full_view() const;
  // The plot area in widget pixels.
  QRectF plot_area() const;
  // Widget pixels to data values and back.
  QPointF to_data(const QPointF& pixel) const;
  QPointF to_pixel(const QPointF& value) const;

 signals:
  // The Y value under the mouse, as the read-out shows it.
  void yValueChanged(const QString& text);
  // Every press, release and click: the window brings its credit to the front.
  void mouseUsed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void reset_view();

  std::vector<Curve> curves_;
  QString title_, x_title_, y_title_;
  double x_max_ = 10, y_max_ = 100;
  int y_decimals_ = 0;
  QColor background_{Qt::black};
  QColor grid_{Qt::gray};
  QRectF view_;  // x, y: the lowest values; width, height: the spans
  bool zoomed_ = false;
  // Mouse dragging: the button and where it went down.
  Qt::MouseButton dragging_ = Qt::NoButton;
  QPointF from_;
  QRectF view_at_press_;
  QRectF rubber_;
};

}  // namespace cirrodex
