#include "app/calendar_window.h"

#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace cirrodex {

TfrmCal::TfrmCal(std::function<void(const CalendarDate&)> picked, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Cirrodex - Calendar"));
  setFixedSize(221, 185);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MonthCalendar1 = new QCalendarWidget(this);
  MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Small enough for every day name to fit the window's width.
  QFont small = MonthCalendar1->font();
  small.setPixelSize(11);
  MonthCalendar1->setFont(small);
  layout->addWidget(MonthCalendar1);
  QObject::connect(MonthCalendar1, &QCalendarWidget::clicked, this, [picked = std::move(picked)](QDate d) {
    picked(CalendarDate{d.year(), d.month(), d.day()});
  });
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfrmCal::show_today() {
  MonthCalendar1->setSelectedDate(QDate::currentDate());
  show();
  raise();
  activateWindow();
}

}  // namespace cirrodex
