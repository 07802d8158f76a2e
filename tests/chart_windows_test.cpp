// The chart widget's mouse (zoom with the right button, pan with the left,
// the full view on a double click, the Y read-out), the chart window over a
// day of the log with its bitmap, the calendar and the support window. With
// CIRRODEX_SCREENSHOTS set to a folder, each window is saved there as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/calendar_window.h"
#include "app/chart_view.h"
#include "app/chart_window.h"
#include "app/support_window.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_date_format.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/memory_settings_store.h"

namespace cirrodex {
namespace {

void screenshot(QWidget& w, const char* name) {
  const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  w.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A chart of eleven points from 50 to 100.
void fill(ChartView& view) {
  view.resize(601, 361);
  view.add_curve(Qt::red);
  for (int i = 0; i <= 10; ++i) view.add_point({static_cast<double>(i), 50.0 + 5 * i, QStringLiteral("t")});
}

TEST(ChartView, AxesWidenForReadingsBeyondTheirMaxima) {
  ChartView view;
  view.resize(601, 361);
  EXPECT_EQ(view.full_view(), QRectF(0, 0, 10, 100));
  view.add_curve(Qt::red);
  view.add_point({24, 1016, QString()});
  view.add_point({25, -5, QString()});
  const QRectF full = view.full_view();
  EXPECT_GE(full.right(), 25);
  EXPECT_GE(full.bottom(), 1016);
  EXPECT_LE(full.top(), -5);
  EXPECT_EQ(view.view(), full);
}

TEST(ChartView, RightDragZoomsLeftDragPansDoubleClickResets) {
  ChartView view;
  fill(view);
  const QRectF full = view.view();
  const QRectF a = view.plot_area();
  // Zoom on the left half, lower half.
  const QPoint from = a.topLeft().toPoint() + QPoint(0, static_cast<int>(a.height() / 2));
  const QPoint to = a.center().toPoint() + QPoint(0, static_cast<int>(a.height() / 2));
  QTest::mousePress(&view, Qt::RightButton, {}, from);
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(to), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &drag);
  QTest::mouseRelease(&view, Qt::RightButton, {}, to);
  EXPECT_NEAR(view.view().width(), full.width() / 2, 0.1);
  EXPECT_NEAR(view.view().height(), full.height() / 2, 0.5);
  EXPECT_NEAR(view.view().left(), 0, 0.1);

  // A tiny rectangle zooms no more than ten times.
  const QPoint c = a.center().toPoint();
  QTest::mousePress(&view, Qt::RightButton, {}, c);
  QTest::mouseRelease(&view, Qt::RightButton, {}, c + QPoint(4, 4));
  EXPECT_NEAR(view.view().width(), full.width() / ChartView::kMaxZoom, 1e-9);

  // Pan: the data follows the mouse to the right, so the view moves left.
  const QRectF before = view.view();
  QTest::mousePress(&view, Qt::LeftButton, {}, c);
  QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(60, 0)), QPointF(c + QPoint(60, 0)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, c + QPoint(60, 0));
  EXPECT_LT(view.view().left(), before.left());
  EXPECT_DOUBLE_EQ(view.view().width(), before.width());

  QTest::mouseDClick(&view, Qt::LeftButton, {}, c);
  EXPECT_EQ(view.view(), full);
}

TEST(ChartView, TheReadOutFollowsTheMouse) {
  ChartView view;
  fill(view);
  QSignalSpy spy(&view, &ChartView::yValueChanged);
  const QRectF a = view.plot_area();
  const QPointF at(a.center().x(), a.top() + a.height() / 4);
  QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  ASSERT_EQ(spy.count(), 1);
  // A quarter down from the top of the axis, 0 to 100, give or take a pixel.
  const QString shown = spy.at(0).at(0).toString();
  EXPECT_NEAR(shown.toDouble(), 75, 0.2) << shown.toStdString();
  EXPECT_EQ(shown.section(QLatin1Char('.'), 1).size(), 1);
}

struct ChartRig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::FakeClock clock;
  fakes::FakeDateFormat format;
  std::string text;
  DailyChart daily{DailyChartPorts{host, clock, format,
                                   [this] {
                                     return ChartLog{true, text};
                                   },
                                   [] { return std::string("Cirrodex - Austin, TX"); }}};
  std::vector<std::string> sounds;

  ChartRig() {
    clock.set(fakes::local_time(2026, 12, 11, 18, 0));
    text = "Cirrodex Log File - created: 12/1/2026 8:00:00 AM\r\nLocation,State/Country\r\n";
    const int temps[] = {41, 43, 47, 52, 56, 60, 63, 64, 62, 58, 53};
    const int hums[] = {88, 85, 80, 71, 63, 55, 49, 47, 50, 58, 66};
    for (int i = 0; i < 11; ++i) {
      const int hour = 7 + i;
      const std::string time = std::to_string(hour > 12 ? hour - 12 : hour) + ":00:00 " + (hour < 12 ? "AM" : "PM");
      text += "Austin, TX,12/11/2026 " + time + ",Clear," + std::to_string(temps[i]) +
              "\xB0"
              "F," +
              std::to_string(hums[i]) + "%,30.0" + std::to_string(i % 10) +
              " in,Calm,10 miles,40\xB0"
              "F,n/a,n/a\r\n";
    }
  }
  ChartWindowHooks hooks() {
    ChartWindowHooks h;
    h.play_sound = [this](std::string_view s) { sounds.emplace_back(s); };
    h.print = [](QWidget*, const QImage&) { return true; };
    return h;
  }
};

TEST(ChartWindow, ShowsADayAndTheCombinedChart) {
  ChartRig rig;
  rig.daily.set_kind("Temperature");
  auto* window = new TfrmChart(rig.daily, rig.host, rig.hooks());
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Cirrodex - Temperature History for 12/11/2026"));
  EXPECT_EQ(window->chart()->title(), QStringLiteral("Temperature Chart for 12/11/2026"));
  ASSERT_EQ(window->chart()->curves().size(), 1U);
  EXPECT_EQ(window->chart()->curves()[0].points.size(), 11U);
  EXPECT_EQ(window->chart()->size(), QSize(601, 361));
  screenshot(*window, "chart_temperature");

  window->show_combined();
  ASSERT_EQ(window->chart()->curves().size(), 3U);
  EXPECT_EQ(window->chart()->curves()[2].colour, QColor(Qt::yellow));
  EXPECT_EQ(window->chart()->title(), QStringLiteral("Temp/Humidity Chart for 12/11"));
  screenshot(*window, "chart_combined");

  QPointer<TfrmChart> alive(window);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(rig.sounds, std::vector<std::string>{"sOkay"});
}

TEST(ChartWindow, SavesChartBmpInTheCurrentFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path().toStdString());
  ChartRig rig;
  rig.daily.set_kind("Humidity");
  TfrmChart window(rig.daily, rig.host, rig.hooks());
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  const QSize size = window.size();
  window.save_as_bitmap();
  const QImage saved(QStringLiteral("Chart.bmp"));
  std::filesystem::current_path(before);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(611, 391));
  EXPECT_EQ(window.size(), size);
  EXPECT_EQ(rig.log.with_prefix("message: "),
            std::vector<std::string>{"message: Chart.bmp was created in your Cirrodex folder."});
  EXPECT_EQ(rig.log.with_prefix("pause: "), (std::vector<std::string>{"pause: 500", "pause: 100"}));
  EXPECT_EQ(rig.sounds, std::vector<std::string>{"sMnuC"});
}

TEST(ChartWindow, PrintsItsPictureOrSaysItFailed) {
  ChartRig rig;
  rig.daily.set_kind("Temperature");
  std::vector<QSize> printed;
  bool works = true;
  ChartWindowHooks hooks = rig.hooks();
  hooks.print = [&](QWidget*, const QImage& picture) {
    printed.push_back(picture.size());
    return works;
  };
  TfrmChart window(rig.daily, rig.host, std::move(hooks));
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  window.print_chart();
  works = false;
  window.print_chart();
  // The client area below the menu bar.
  EXPECT_EQ(printed, (std::vector<QSize>{QSize(601, 418), QSize(601, 418)}));
  EXPECT_EQ(rig.log.with_prefix("message: "), std::vector<std::string>{"message: Error occurred trying to print."});
  EXPECT_EQ(rig.sounds, (std::vector<std::string>{"sMnuC", "sMnuC"}));
}

TEST(CalendarWindow, AClickHandsOverTheDay) {
  std::optional<CalendarDate> picked;
  TfrmCal cal([&](const CalendarDate& d) { picked = d; });
  cal.show_today();
  EXPECT_EQ(cal.windowTitle(), QStringLiteral("Cirrodex - Calendar"));
  EXPECT_EQ(cal.calendar()->selectedDate(), QDate::currentDate());
  cal.calendar()->setSelectedDate(QDate(2026, 12, 24));
  screenshot(cal, "calendar");
  emit cal.calendar()->clicked(QDate(2026, 12, 24));
  EXPECT_EQ(picked, (CalendarDate{2026, 12, 24}));
}

TEST(SupportWindow, FillsFromTheSettingsAndHandsItselfToSend) {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host};
  settings.set("Auseremail", "ann@example.org");
  int sends = 0;
  SupportForm* form = nullptr;
  TfrmSupport window(settings, [&](SupportForm& f) {
    ++sends;
    form = &f;
  });
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Cirrodex Support - Send Message"));
  EXPECT_EQ(window.size(), QSize(447, 326));
  EXPECT_EQ(window.host_box()->text(), QString());
  EXPECT_EQ(window.address_box()->text(), QStringLiteral("ann@example.org"));
  window.message_box()->setPlainText(QStringLiteral("One\n\nThree\n"));
  EXPECT_EQ(window.message_lines(), (std::vector<std::string>{"One", "", "Three"}));
  QTest::keyClick(window.message_box(), Qt::Key_Tab);
  EXPECT_TRUE(window.message_box()->toPlainText().contains(QLatin1Char('\t')));
  window.message_box()->setPlainText(QStringLiteral("The charts look fine.\nAnn Smith"));
  screenshot(window, "support");
  window.send_button()->click();
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(form, &window);
  window.cancel_button()->click();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace cirrodex
