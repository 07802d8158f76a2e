#pragma once
// The day a chart shows, as text and as a date: today's text in the form
// "m/dd/yyyy" (7/05/1999), reading a date text back in the order of the
// desktop's short date pattern, and the "m/dd" of the combined chart's title.

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace cirrodex {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The separator of a short date pattern: its first character that is no
// field letter or blank ("/" for "M/d/yy", "." for "dd.MM.yy").
char date_separator(std::string_view pattern);

// Month without, day with a leading zero, four-digit year, joined by the
// desktop's separator: 7/05/1999 (7.05.1999 where dates use dots).
std::string today_day_text(const LocalDateTime& now, char separator = '/');

// A date text in the pattern's order of day, month and year (Qt letters d,
// M and y; the first other character is the separator). Blanks around the
// numbers are allowed; the year may be left out (the reference year), and a
// year of one or two digits is taken within 50 years before and 49 after
// the reference year. Empty when the text is no valid date in that form.
std::optional<CalendarDate> parse_short_date(std::string_view text, std::string_view pattern, int reference_year);

// Month and day as "m/dd": 7/05.
std::string month_day_text(const CalendarDate& date, char separator = '/');

}  // namespace cirrodex
