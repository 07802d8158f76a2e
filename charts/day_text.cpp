#include "charts/day_text.h"

#include <array>

namespace cirrodex {
namespace {

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

struct Scanner {
  std::string_view s;
  std::size_t i = 0;
  void blanks() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  // A number of at most four digits, with how many digits it had.
  bool number(int& value, int& digits) {
    blanks();
    value = 0;
    digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (++digits > 4) return false;
      value = value * 10 + (s[i] - '0');
      ++i;
    }
    return digits > 0;
  }
  bool separator(char c) {
    blanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
};

}  // namespace

char date_separator(std::string_view pattern) {
  bool quoted = false;
  for (const char c : pattern) {
    if (c == '\'') quoted = !quoted;
    if (quoted || c == '\'' || c == 'd' || c == 'M' || c == 'y' || c == ' ') continue;
    return c;
  }
  return '/';
}

std::string today_day_text(const LocalDateTime& now, char separator) {
  return std::to_string(now.month) + separator + two_digits(now.day) + separator + std::to_string(now.year);
}

std::string month_day_text(const CalendarDate& date, char separator) {
  return std::to_string(date.month) + separator + two_digits(date.day);
}

std::optional<CalendarDate> parse_short_date(std::string_view text, std::string_view pattern, int reference_year) {
  // The order of the fields and the separator, from the pattern.
  std::string order;
  bool quoted = false;
  for (const char c : pattern) {
    if (c == '\'') quoted = !quoted;
    if (quoted || c == '\'') continue;
    const char field = c == 'd' ? 'd' : c == 'M' ? 'm' : c == 'y' ? 'y' : 0;
    if (field != 0 && order.find(field) == std::string::npos) order += field;
  }
  if (order.size() != 3) return std::nullopt;
  const char sep = date_separator(pattern);

  Scanner in{text};
  std::array<int, 3> n{};
  std::array<int, 3> digits{};
  int count = 0;
  if (!in.number(n[0], digits[0]) || !in.separator(sep) || !in.number(n[1], digits[1])) return std::nullopt;
  count = 2;
  if (in.separator(sep)) {
    if (!in.number(n[2], digits[2])) return std::nullopt;
    count = 3;
  }
  in.blanks();
  if (in.i != text.size()) return std::nullopt;

  CalendarDate date;
  int year_digits = 4;
  if (count == 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int value = n[k];
      if (order[k] == 'd') date.day = value;
      if (order[k] == 'm') date.month = value;
      if (order[k] == 'y') {
        date.year = value;
        year_digits = digits[k];
      }
    }
  } else {
    // Without a year: day and month in their order, the year left out.
    const bool day_first = order.find('d') < order.find('m');
    date.day = day_first ? n[0] : n[1];
    date.month = day_first ? n[1] : n[0];
    date.year = reference_year;
  }
  if (year_digits <= 2) {
    const int threshold = reference_year - 50;
    date.year += threshold / 100 * 100;
    if (date.year < threshold) date.year += 100;
  }
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > days_in_month(date.year, date.month))
    return std::nullopt;
  return date;
}

}  // namespace cirrodex
