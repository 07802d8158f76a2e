#pragma once
// The daily chart's show steps over the chart window as a port: the kind
// chosen for the run, the day (today or the calendar's), the caption and
// titles, a curve per reading of the log, and the combined temperature and
// humidity chart.

#include <functional>
#include <string>

#include "charts/log_chart.h"
#include "platform/clock.h"
#include "platform/date_format.h"
#include "platform/host.h"

namespace cirrodex {

enum class CurveColour { Red, Yellow };

// What the steps ask of the chart window.
class ChartTarget {
 public:
  virtual ~ChartTarget() = default;
  // All curves and the saved zoom views gone.
  virtual void clear_chart() = 0;
  virtual void set_caption(const std::string& text) = 0;
  virtual void set_title(const std::string& text) = 0;
  virtual void set_y_title(const std::string& text) = 0;
  virtual void set_y_axis(const ChartAxis& axis) = 0;
  // A new curve; the points that follow go to it.
  virtual void add_curve(CurveColour colour) = 0;
  // A point with its white marker and label; the chart repaints.
  virtual void add_point(const ChartPoint& point) = 0;
};

struct DailyChartPorts {
  Host& host;
  Clock& clock;
  DateFormat& format;
  std::function<ChartLog()> read_log;    // Cirrodex.log in the data folder
  std::function<std::string()> caption;  // the main window's caption
};

class DailyChart {
 public:
  explicit DailyChart(DailyChartPorts ports) : p_(std::move(ports)) {}

  // The three menu commands' kind; empty until one was used.
  const std::string& kind() const { return kind_; }
  void set_kind(std::string kind) { kind_ = std::move(kind); }
  // A click on the calendar: the next opening charts that date.
  void pick_day(const CalendarDate& date) {
    from_calendar_ = "c";
    picked_ = date;
  }
  const std::string& day_text() const { return day_text_; }

  // The window's show steps.
  void open(ChartTarget& chart);
  // "&1 - Temperature && Humidity": two more curves, the kind left "Humidity".
  void combined(ChartTarget& chart);

 private:
  void read(ChartTarget& chart);

  DailyChartPorts p_;
  std::string kind_;
  std::string from_calendar_;
  CalendarDate picked_;
  std::string day_text_;
};

}  // namespace cirrodex
