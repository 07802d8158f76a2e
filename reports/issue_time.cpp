#include "reports/issue_time.h"

#include <optional>

#include "platform/text.h"

namespace cirrodex {

namespace {

std::string four_digits(int hhmm) {
  std::string s = std::to_string(hhmm);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// "h:mm" or "hh:mm" (one or two digits each side) as hours and minutes.
std::optional<int> clock_time(std::string_view t) {
  const std::size_t colon = t.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || t.size() - colon - 1 < 1 ||
      t.size() - colon - 1 > 2)
    return std::nullopt;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (i != colon && !text::is_digit(t[i])) return std::nullopt;
  const int hours = static_cast<int>(*text::to_integer(t.substr(0, colon)));
  const int minutes = static_cast<int>(*text::to_integer(t.substr(colon + 1)));
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 100 + minutes;
}

}  // namespace

Freshness issue_freshness(std::string_view text, const LocalDateTime& now) {
  Freshness out;
  const std::int64_t p = text::find(text, four_digits(now.year));
  if (p == 0) {
    out.kind = Freshness::Kind::YearNotFound;
    return out;
  }
  // The 25 characters before the year.
  const std::int64_t from = p - 25 < 1 ? 1 : p - 25;
  const std::string before = text::replace_all(text::copy(text, from, p - from), "::", ":");
  const std::int64_t r = text::find(before, "\r");
  std::string time = text::trim(text::copy(before, r + 2, 4));
  if (time.size() < 4) {
    const auto value = text::to_integer(time);
    if (!value) return out;
    time = "0" + std::to_string(*value);
  }
  if (text::find(before, "PM") >= 2) {
    const auto hour = text::to_integer(text::copy(time, 1, 2));
    if (!hour) return out;
    if (*hour >= 1 && *hour <= 11) {
      const auto value = text::to_integer(time);
      if (!value) return out;
      time = std::to_string(*value + 1200);
    }
  }
  std::string clock = text::copy(time, 1, 2) + ":" + text::copy(time, 3, 2);
  if (!clock.empty() && clock.front() == '(') clock.erase(0, 1);
  const auto issued = clock_time(clock);
  if (!issued) return out;
  out.issued = four_digits(*issued);
  out.now = four_digits(now.hour * 100 + now.minute);
  const int d = (now.hour * 100 + now.minute) - *issued;
  out.kind = d >= -60 && d <= 25 ? Freshness::Kind::Current : Freshness::Kind::NotCurrent;
  return out;
}

}  // namespace cirrodex
