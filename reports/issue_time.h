#pragma once
// The freshness test of the warning check: is the product in a warnings or
// statements text current? The issue line of an NWS product ends with the
// time, the zone, the weekday, the month and the day before the year
// ("1050 PM CDT SAT MAY 15 2026"); the test reads the time before the first
// occurrence of the current year and compares it with the clock as plain
// hhmm numbers.

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace cirrodex {

struct Freshness {
  enum class Kind {
    YearNotFound,  // the current year is not in the text
    Failed,        // the time could not be read
    Current,       // now - issued is from -60 to 25
    NotCurrent,
  };
  Kind kind = Kind::Failed;
  std::string issued;  // "hhmm", when the time was read
  std::string now;     // "hhmm"
};

Freshness issue_freshness(std::string_view text, const LocalDateTime& now);

}  // namespace cirrodex
