// The daily charts: the day texts, the log line parser against a table of
// lines, the reading of a log with its messages, and the chart's show steps
// over a recording chart window.
#include <gtest/gtest.h>

#include "charts/daily_chart.h"
#include "charts/day_text.h"
#include "charts/log_chart.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_date_format.h"
#include "platform/fakes/fake_host.h"

namespace cirrodex {
namespace {

const std::string kDeg(1, '\xB0');

TEST(DayText, TodayAndMonthDay) {
  LocalDateTime t;
  t.year = 1999;
  t.month = 7;
  t.day = 5;
  EXPECT_EQ(today_day_text(t), "7/05/1999");
  EXPECT_EQ(month_day_text({1999, 7, 5}), "7/05");
  EXPECT_EQ(month_day_text({1999, 12, 15}), "12/15");
  // The desktop's separator in place of each slash.
  EXPECT_EQ(date_separator("dd.MM.yy"), '.');
  EXPECT_EQ(date_separator("yyyy-MM-dd"), '-');
  EXPECT_EQ(date_separator("M/d/yy"), '/');
  EXPECT_EQ(today_day_text(t, '.'), "7.05.1999");
  EXPECT_EQ(month_day_text({1999, 7, 5}, '.'), "7.05");
}

TEST(DayText, ParsesInThePatternsOrder) {
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<CalendarDate> date;
  };
  const Case cases[] = {
      {"7/15/1999", "M/d/yyyy", CalendarDate{1999, 7, 15}},
      {"7/05/1999", "M/d/yyyy", CalendarDate{1999, 7, 5}},
      {" 7 / 5 / 1999 ", "M/d/yyyy", CalendarDate{1999, 7, 5}},
      {"12/11/26", "M/d/yy", CalendarDate{2026, 12, 11}},
      {"12/11/80", "M/d/yy", CalendarDate{1980, 12, 11}},
      {"15.07.99", "dd.MM.yy", CalendarDate{1999, 7, 15}},
      {"1999-07-15", "yyyy-MM-dd", CalendarDate{1999, 7, 15}},
      {"7/15", "M/d/yyyy", CalendarDate{2026, 7, 15}},
      {"2/29/2024", "M/d/yyyy", CalendarDate{2024, 2, 29}},
      {"2/29/2026", "M/d/yyyy", std::nullopt},
      {"15/7/1999", "M/d/yyyy", std::nullopt},
      {"7.15.1999", "M/d/yyyy", std::nullopt},
      {"", "M/d/yyyy", std::nullopt},
      {"7/15/1999x", "M/d/yyyy", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_short_date(c.text, c.pattern, 2026), c.date) << c.text;
}

TEST(ChartLog, LocationKeyIsTheCityOfTheCaption) {
  EXPECT_EQ(chart_location_key("Cirrodex - Austin, TX"), "Austin");
  EXPECT_EQ(chart_location_key("Cirrodex - Paris, France"), "Paris");
  EXPECT_EQ(chart_location_key("Cirrodex"), "");
}

// One record as the stats log writes it, with the given readings.
std::string record(const std::string& city, const std::string& stamp, const std::string& temp,
                   const std::string& humidity, const std::string& pressure) {
  return city + ", TX," + stamp + ",Clear," + temp + "," + humidity + "," + pressure + ",NW at 5 mph,10 miles,50" +
         kDeg + "F,n/a,n/a";
}

TEST(ChartLog, LineParserTable) {
  struct Case {
    std::string line;
    std::string kind;
    LineVerdict verdict;
    int counted;
    LogLineTexts texts;
  };
  const std::string at8 = "12/11/2026 8:00:00 AM";
  const Case cases[] = {
      {record("Austin", at8, "75" + kDeg + "F", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "75", "65", "30.01"}},
      {record("Austin", at8, "102" + kDeg + "F", "5%", "1016 hPa"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "102", "5", "1016"}},
      {record("Austin", at8, "-5" + kDeg + "F", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "-5", "65", "30.01"}},
      {record("Austin", at8, "5" + kDeg + "F", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "5" + kDeg, "65", "30.01"}},
      {record("Austin", at8, "n/a", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "n/", "65", "30.01"}},
      // The kind's own "n/a" is skipped but counted.
      {record("Austin", at8, "75" + kDeg + "F", "n/a", "30.01 in"),
       "Humidity",
       LineVerdict::NotAccepted,
       1,
       {"8:00:00 AM", "75", "", ""}},
      {record("Austin", at8, "75" + kDeg + "F", "N/A", "30.01 in"),
       "Temperature",
       LineVerdict::Accepted,
       1,
       {"8:00:00 AM", "75", "", "30.01"}},
      {record("Austin", at8, "75" + kDeg + "F", "65%", "n/a"),
       "Pressure",
       LineVerdict::NotAccepted,
       1,
       {"8:00:00 AM", "75", "65", "n/a"}},
      // Another city, another day, a city that only starts alike.
      {record("Dallas", at8, "75" + kDeg + "F", "65%", "30.01 in"), "Temperature", LineVerdict::NotAccepted, 0, {}},
      {record("Austin", "12/10/2026 8:00:00 AM", "75" + kDeg + "F", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::NotAccepted,
       0,
       {"8:00:00 AM", "", "", ""}},
      {record("Austinville", at8, "75" + kDeg + "F", "65%", "30.01 in"),
       "Temperature",
       LineVerdict::NotAccepted,
       0,
       {}},
      {"no comma here", "Temperature", LineVerdict::Invalid, 0, {}},
  };
  for (const Case& c : cases) {
    LineFilter filter{"Austin", CalendarDate{2026, 12, 11}, c.kind, "M/d/yyyy", 2026};
    int count = 0;
    LogLineTexts texts;
    EXPECT_EQ(parse_log_line(c.line, filter, count, texts), c.verdict) << c.line;
    EXPECT_EQ(count, c.counted) << c.line;
    EXPECT_EQ(texts.time, c.texts.time) << c.line;
    EXPECT_EQ(texts.temperature, c.texts.temperature) << c.line;
    if (c.verdict == LineVerdict::Accepted) {
      EXPECT_EQ(texts.humidity, c.texts.humidity) << c.line;
      EXPECT_EQ(texts.pressure, c.texts.pressure) << c.line;
    }
  }
}

TEST(ChartLog, AStampWithoutATimeDoesNotConvert) {
  // Exactly midnight the log writes the date alone: no blank, no date text.
  LineFilter filter{"Austin", CalendarDate{2026, 12, 11}, "Temperature", "M/d/yyyy", 2026};
  int count = 0;
  LogLineTexts texts;
  EXPECT_THROW(parse_log_line(record("Austin", "12/11/2026", "75F", "65%", "30 in"), filter, count, texts),
               ChartReadError);
}

struct Reading {
  fakes::CallLog calls;
  fakes::FakeHost host{calls};
  std::vector<std::string> points;
  int entries = 0;

  void read(const std::string& kind, const std::optional<std::string>& body, bool exists = true) {
    ChartRequest request{kind, "12/11/2026", "Cirrodex - Austin, TX", "M/d/yyyy", 2026};
    entries = read_log_into_curve(ChartLog{exists, body}, request, host, [this](const ChartPoint& p) {
      char y[32];
      std::snprintf(y, sizeof y, "%.2f", p.y);
      points.push_back(std::to_string(p.x) + " " + y + " " + p.label);
    });
  }
};

const std::string kHead = "Cirrodex Log File - created: 12/1/2026 8:00:00 AM\r\nLocation,State/Country\r\n";

std::string day_log() {
  std::string log = kHead;
  for (const auto& line : {record("Austin", "12/11/2026 8:00:00 AM", "75" + kDeg + "F", "65%", "30.01 in"),
                           record("Dallas", "12/11/2026 8:00:00 AM", "70" + kDeg + "F", "60%", "30.00 in"),
                           record("Austin", "12/11/2026 9:00:00 AM", "77" + kDeg + "F", "n/a", "30.02 in"),
                           record("Austin", "12/11/2026 10:00:00 AM", "79" + kDeg + "F", "55%", "29.99 in")})
    log += line + "\r\n";
  return log;
}

TEST(ChartLog, ReadsTheDaysPointsOfEachKind) {
  Reading t;
  t.read("Temperature", day_log());
  EXPECT_EQ(t.points, (std::vector<std::string>{"2 75.00 8:00:00 AM", "3 77.00 9:00:00 AM", "4 79.00 10:00:00 AM"}));
  EXPECT_EQ(t.entries, 3);
  EXPECT_TRUE(t.calls.entries.empty());

  Reading h;  // the "n/a" line leaves a gap
  h.read("Humidity", day_log());
  EXPECT_EQ(h.points, (std::vector<std::string>{"2 65.00 8:00:00 AM", "4 55.00 10:00:00 AM"}));
  EXPECT_EQ(h.entries, 3);

  Reading p;
  p.read("Pressure", day_log());
  EXPECT_EQ(p.points, (std::vector<std::string>{"2 30.01 8:00:00 AM", "3 30.02 9:00:00 AM", "4 29.99 10:00:00 AM"}));
}

TEST(ChartLog, ANumberThatDoesNotConvertStopsTheReading) {
  std::string log = day_log();
  log.insert(log.find("Austin, TX,12/11/2026 9"),
             record("Austin", "12/11/2026 8:30:00 AM", "5" + kDeg + "F", "65%", "30.01 in") + "\r\n");
  Reading r;
  r.read("Temperature", log);
  EXPECT_EQ(r.points, (std::vector<std::string>{"2 75.00 8:00:00 AM"}));
  EXPECT_EQ(r.calls.entries, (std::vector<std::string>{"beep", "status: Error processing log file...", "pause: 2500"}));
}

TEST(ChartLog, MessagesOfTheReading) {
  Reading missing;
  missing.read("Temperature", std::nullopt, false);
  EXPECT_EQ(missing.calls.entries, (std::vector<std::string>{"message: " + std::string(kNoLogMessage)}));

  Reading unreadable;
  unreadable.read("Temperature", std::nullopt, true);
  EXPECT_EQ(unreadable.calls.with_prefix("status: "),
            (std::vector<std::string>{"status: Error processing log file..."}));

  Reading none;
  none.read("Temperature", kHead + record("Dallas", "12/11/2026 8:00:00 AM", "70F", "60%", "30 in") + "\r\n");
  EXPECT_EQ(none.calls.entries,
            (std::vector<std::string>{"message: No entries were found for this location, for 12/11/2026. For this "
                                      "feature to work, you must have the Log option on and you must have current "
                                      "stats in the main window."}));

  Reading invalid;  // once per line, and the reading goes on
  invalid.read("Temperature", kHead + "garbage\r\n\r\n" + day_log().substr(kHead.size()));
  EXPECT_EQ(invalid.calls.entries,
            (std::vector<std::string>{"beep", "message: " + std::string(kInvalidRecordMessage), "beep",
                                      "message: " + std::string(kInvalidRecordMessage)}));
  EXPECT_EQ(invalid.points.size(), 3U);

  Reading no_kind;  // stops at the first line of the day, quietly
  no_kind.read("", day_log());
  EXPECT_TRUE(no_kind.points.empty());
  EXPECT_EQ(no_kind.entries, 1);
  EXPECT_TRUE(no_kind.calls.entries.empty());
}

// The chart window as a list of what it was told.
class RecordingChart final : public ChartTarget {
 public:
  std::vector<std::string> calls;
  void clear_chart() override { calls.emplace_back("clear"); }
  void set_caption(const std::string& t) override { calls.push_back("caption " + t); }
  void set_title(const std::string& t) override { calls.push_back("title " + t); }
  void set_y_title(const std::string& t) override { calls.push_back("y title " + t); }
  void set_y_axis(const ChartAxis& a) override {
    calls.push_back("y axis " + std::to_string(static_cast<int>(a.maximum)) + "/" + std::to_string(a.decimals));
  }
  void add_curve(CurveColour c) override { calls.push_back(c == CurveColour::Red ? "curve red" : "curve yellow"); }
  void add_point(const ChartPoint& p) override {
    calls.push_back("point " + std::to_string(p.x) + " " + std::to_string(static_cast<int>(p.y)));
  }
};

struct ChartRig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::FakeClock clock;
  fakes::FakeDateFormat format;
  std::string text = day_log();
  DailyChart chart{DailyChartPorts{host, clock, format,
                                   [this] {
                                     return ChartLog{true, text};
                                   },
                                   [] { return std::string("Cirrodex - Austin, TX"); }}};
  RecordingChart window;
  ChartRig() {
    LocalDateTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 11;
    now.hour = 12;
    clock.set(now);
  }
};

TEST(DailyChart, OpensTodayOrThePickedDay) {
  ChartRig rig;
  rig.chart.set_kind("Pressure");
  rig.chart.open(rig.window);
  EXPECT_EQ(rig.window.calls,
            (std::vector<std::string>{"clear", "caption Cirrodex - Pressure History for 12/11/2026",
                                      "title Pressure Chart for 12/11/2026", "y title Pressure", "curve red",
                                      "y axis 40/2", "point 2 30", "point 3 30", "point 4 29"}));

  rig.window.calls.clear();
  rig.chart.set_kind("");
  rig.chart.pick_day({2026, 12, 10});
  rig.chart.open(rig.window);
  EXPECT_EQ(rig.window.calls[1], "caption Cirrodex -  History for 12/10/2026");
  // The pick holds for one opening only.
  rig.chart.open(rig.window);
  EXPECT_EQ(rig.chart.day_text(), "12/11/2026");
}

TEST(DailyChart, CombinedAddsTwoCurvesWithoutClearing) {
  ChartRig rig;
  rig.chart.set_kind("Temperature");
  rig.chart.pick_day({2026, 12, 11});
  rig.chart.open(rig.window);
  rig.window.calls.clear();
  rig.chart.combined(rig.window);
  EXPECT_EQ(rig.window.calls,
            (std::vector<std::string>{"caption Cirrodex - Temperature History for 12/11/2026",
                                      "title Temp/Humidity Chart for 12/11", "y title Temperature (Red) and Humidity",
                                      "curve red", "y axis 100/0", "point 2 75", "point 3 77", "point 4 79",
                                      "curve yellow", "y axis 100/0", "point 2 65", "point 4 55"}));
  EXPECT_EQ(rig.chart.kind(), "Humidity");
}

}  // namespace
}  // namespace cirrodex
