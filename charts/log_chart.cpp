#include "charts/log_chart.h"

#include <charconv>
#include <cstdint>

#include "platform/text.h"

namespace cirrodex {
namespace {

using text::copy;
using text::find;

std::int64_t len(std::string_view s) { return static_cast<std::int64_t>(s.size()); }

// Past the next comma; like every advance of the walk, it also drops the last
// character of the line.
std::string advance(const std::string& rest) {
  const std::int64_t p = find(rest, ",");
  return copy(rest, p + 1, len(rest) - p - 1);
}

// A whole number as the log's readings hold it: optional blanks and sign,
// digits, nothing after.
int whole_number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::optional<std::int64_t> n = text::to_integer(s.substr(i));
  if (!n || *n < INT32_MIN || *n > INT32_MAX) throw ChartReadError("not a whole number: " + std::string(s));
  return static_cast<int>(*n);
}

double decimal_number(std::string_view s) {
  std::string t = text::trim(s);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double value = 0;
  const char* end = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(t.data(), end, value);
  if (t.empty() || ec != std::errc() || ptr != end) throw ChartReadError("not a number: " + std::string(s));
  return value;
}

bool is_na(std::string_view s) { return s == "n/a" || s == "N/A"; }

}  // namespace

std::string chart_location_key(std::string_view caption) { return copy(caption, 12, find(caption, ",") - 12); }

LineVerdict parse_log_line(std::string_view line, const LineFilter& filter, int& entry_count, LogLineTexts& out) {
  std::int64_t p = find(line, ",");
  if (p == 0) return LineVerdict::Invalid;
  if (copy(line, 1, p - 1) != filter.key) return LineVerdict::NotAccepted;
  std::string rest = copy(line, p + 1, len(line) - p - 1);
  rest = advance(rest);  // the state or country

  p = find(rest, ",");
  const std::string stamp = copy(rest, 1, p - 1);
  const std::int64_t q = find(stamp, " ");
  const std::string date = copy(stamp, 1, q - 1);
  out.time = copy(stamp, q + 1, len(stamp) - q);
  const std::optional<CalendarDate> when = parse_short_date(date, filter.pattern, filter.reference_year);
  if (!when) throw ChartReadError("not a date: " + date);
  if (!(*when == filter.day)) return LineVerdict::NotAccepted;
  ++entry_count;

  rest = advance(advance(rest));  // the stamp and the conditions
  out.temperature = copy(rest, 1, 3);
  if (out.temperature.size() < 3 || !text::is_digit(out.temperature[2])) out.temperature = copy(rest, 1, 2);
  rest = advance(rest);

  out.humidity = copy(rest, 1, find(rest, "%") - 1);
  const std::int64_t comma = find(rest, ",");
  const std::string humidity_field = comma == 0 ? rest : copy(rest, 1, comma - 1);
  if (filter.kind == kChartHumidity && is_na(humidity_field)) return LineVerdict::NotAccepted;
  rest = advance(rest);

  const std::int64_t space = find(rest, " ");
  const std::int64_t next_comma = find(rest, ",");
  const std::int64_t end = space == 0 ? 0 : (next_comma != 0 && next_comma < space ? next_comma : space);
  out.pressure = end == 0 ? std::string() : copy(rest, 1, end - 1);
  if (filter.kind == kChartPressure && is_na(out.pressure)) return LineVerdict::NotAccepted;
  return LineVerdict::Accepted;
}

ChartAxis chart_axis(std::string_view kind) {
  if (kind == kChartPressure) return {40, 2};
  return {100, 0};
}

int read_log_into_curve(const ChartLog& log, const ChartRequest& request, Host& host,
                        const std::function<void(const ChartPoint&)>& add_point) {
  if (!log.exists) {
    host.message_box(std::string(kNoLogMessage), MessageKind::Error, MessageButtons::Ok);
    return 0;
  }
  int entries = 0;
  try {
    if (!log.text) throw ChartReadError("the log cannot be read");
    const std::vector<std::string_view> lines = text::lines(*log.text);
    LineFilter filter;
    const std::string key = chart_location_key(request.caption);
    filter.key = key;
    filter.kind = request.kind;
    filter.pattern = request.pattern;
    filter.reference_year = request.reference_year;
    const bool known_kind =
        request.kind == kChartTemperature || request.kind == kChartHumidity || request.kind == kChartPressure;
    bool day_known = false;
    LogLineTexts texts;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (line.find(',') == std::string_view::npos) {
        host.beep();
        host.message_box(std::string(kInvalidRecordMessage), MessageKind::Error, MessageButtons::Ok);
        continue;
      }
      // A line of another place is dropped by its first characters, so only
      // the place's own lines cost a date conversion.
      if (line.substr(0, key.size()) != key) continue;
      if (!day_known) {
        // Converted where the first line of the place needs it: a log without
        // any shows no conversion error.
        const std::optional<CalendarDate> day =
            parse_short_date(request.day_text, request.pattern, request.reference_year);
        if (!day) throw ChartReadError("not a date: " + request.day_text);
        filter.day = *day;
        day_known = true;
      }
      const LineVerdict verdict = parse_log_line(line, filter, entries, texts);
      if (verdict != LineVerdict::Accepted) continue;
      if (!known_kind) break;
      ChartPoint point;
      point.x = entries + 1;
      point.label = texts.time;
      if (request.kind == kChartTemperature)
        point.y = whole_number(texts.temperature);
      else if (request.kind == kChartHumidity)
        point.y = whole_number(texts.humidity);
      else
        point.y = decimal_number(texts.pressure);
      add_point(point);
    }
  } catch (const ChartReadError&) {
    host.beep();
    host.show_status(std::string(kLogErrorStatus));
    host.pause(2500);
    return entries;
  }
  if (entries == 0)
    host.message_box("No entries were found for this location, for " + request.day_text + ". " +
                         "For this feature to work, you must have the Log option on " +
                         "and you must have current stats in the main window.",
                     MessageKind::Information, MessageButtons::Ok);
  return entries;
}

}  // namespace cirrodex
