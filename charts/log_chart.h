#pragma once
// Reading one day of the stats log into a chart curve: the location key from
// the main window's caption, the line parser with its fixed field walk, and
// the reading with its messages, beep and pause. The chart itself is the
// caller's: each accepted reading arrives as a point.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "charts/day_text.h"
#include "platform/host.h"

namespace cirrodex {

inline constexpr std::string_view kChartTemperature = "Temperature";
inline constexpr std::string_view kChartHumidity = "Humidity";
inline constexpr std::string_view kChartPressure = "Pressure";

inline constexpr std::string_view kNoLogMessage =
    "Error - Cirrodex.log file does not exist. To use this feature, you must have the Log option on.  See the "
    "General Preferences under Options.";
inline constexpr std::string_view kInvalidRecordMessage = "Error - invalid record in Cirrodex.log.";
inline constexpr std::string_view kLogErrorStatus = "Error processing log file...";

// The caption from its 12th character up to its first comma: "Cirrodex -
// Austin, TX" gives "Austin"; a caption without a comma gives "".
std::string chart_location_key(std::string_view caption);

// A date that does not convert, or a reading that is no number: the reading
// of the log ends.
class ChartReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LineVerdict {
  Accepted,
  NotAccepted,
  Invalid,  // no comma at all
};

// The texts a line gives; filled as far as the walk got.
struct LogLineTexts {
  std::string time;
  std::string temperature;
  std::string humidity;
  std::string pressure;
};

// What a line is compared with.
struct LineFilter {
  std::string_view key;       // the location key
  CalendarDate day;           // the charted day
  std::string_view kind;      // the chart kind; decides the "n/a" skips
  std::string_view pattern;   // the short date pattern the log's dates are in
  int reference_year = 2000;  // for two-digit years
};

// Parses one line (without its line end). A line of the day and place adds
// one to entry_count even when its kind's field is "n/a" and it is not
// accepted. Throws ChartReadError when the line's date does not convert.
LineVerdict parse_log_line(std::string_view line, const LineFilter& filter, int& entry_count, LogLineTexts& out);

struct ChartPoint {
  int x = 0;
  double y = 0;
  std::string label;  // the reading's time text
};

struct ChartRequest {
  std::string kind;      // "Temperature", "Humidity", "Pressure" or anything else (nothing drawn)
  std::string day_text;  // the charted day in the short date format
  std::string caption;   // the main window's caption
  std::string pattern;   // the desktop's short date pattern
  int reference_year = 2000;
};

// The log as the chart finds it.
struct ChartLog {
  bool exists = false;
  std::optional<std::string> text;  // empty when it exists but cannot be read
};

// Reads the log into a curve: every accepted reading goes to add_point (the
// window repaints after each one); messages, beeps, status texts and pauses
// go to the host. Returns the entry count.
int read_log_into_curve(const ChartLog& log, const ChartRequest& request, Host& host,
                        const std::function<void(const ChartPoint&)>& add_point);

// The Y axis of a kind: maximum and decimals.
struct ChartAxis {
  double maximum = 100;
  int decimals = 0;
};
ChartAxis chart_axis(std::string_view kind);

}  // namespace cirrodex
