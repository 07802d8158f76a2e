#include "charts/daily_chart.h"

namespace cirrodex {

void DailyChart::open(ChartTarget& chart) {
  const LocalDateTime now = p_.clock.now();
  if (from_calendar_ != "c") {
    // The desktop's separator stands in for each "/" of the form.
    day_text_ = today_day_text(now, date_separator(p_.format.short_date_pattern()));
  } else {
    LocalDateTime picked;
    picked.year = picked_.year;
    picked.month = picked_.month;
    picked.day = picked_.day;
    day_text_ = p_.format.short_date(picked);
  }
  chart.clear_chart();
  chart.set_caption("Cirrodex - " + kind_ + " History for " + day_text_);
  chart.set_title(kind_ + " Chart for " + day_text_);
  chart.set_y_title(kind_);
  chart.add_curve(CurveColour::Red);
  read(chart);
}

void DailyChart::combined(ChartTarget& chart) {
  chart.set_caption("Cirrodex - " + kind_ + " History for " + day_text_);
  const std::string pattern = p_.format.short_date_pattern();
  const std::optional<CalendarDate> day = parse_short_date(day_text_, pattern, p_.clock.now().year);
  chart.set_title("Temp/Humidity Chart for " + (day ? month_day_text(*day, date_separator(pattern)) : std::string()));
  chart.set_y_title("Temperature (Red) and Humidity");
  kind_ = std::string(kChartTemperature);
  chart.add_curve(CurveColour::Red);
  read(chart);
  kind_ = std::string(kChartHumidity);
  chart.add_curve(CurveColour::Yellow);
  read(chart);
}

void DailyChart::read(ChartTarget& chart) {
  chart.set_y_axis(chart_axis(kind_));
  ChartRequest request;
  request.kind = kind_;
  request.day_text = day_text_;
  request.caption = p_.caption();
  request.pattern = p_.format.short_date_pattern();
  request.reference_year = p_.clock.now().year;
  read_log_into_curve(p_.read_log(), request, p_.host, [&chart](const ChartPoint& point) { chart.add_point(point); });
  from_calendar_.clear();
}

}  // namespace cirrodex
