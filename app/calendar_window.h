#pragma once
// TfrmCal, "Cirrodex - Calendar": a month calendar filling a small white
// window; a click on a day hands that date to the daily charts. Lives for
// the whole run and is only shown and hidden.

#include <QCalendarWidget>
#include <QWidget>
#include <functional>

#include "charts/day_text.h"

namespace cirrodex {

class TfrmCal final : public QWidget {
 public:
  explicit TfrmCal(std::function<void(const CalendarDate&)> picked, QWidget* parent = nullptr);
  // Shows the window on today's date.
  void show_today();
  QCalendarWidget* calendar() const { return MonthCalendar1; }

 private:
  QCalendarWidget* MonthCalendar1;
};

}  // namespace cirrodex
