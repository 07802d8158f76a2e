// The automatic warning check through the fakes: both stages with their
// status texts and pauses, the freshness of the issue time, the warning
// picture, sound and notification, the dial-up step, the timer's interval
// and the start-up run.
#include "app/core/warning_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "reports/report_cleanup.h"
#include "support/report_rig.h"

namespace cirrodex {
namespace {

using testing::read_fixture;
using testing::ReportRig;
using Calls = std::vector<std::string>;

const std::string kWarnings = "http://iwin.test/iwin/AL/allwarnings.html";
const std::string kSpecial = "http://iwin.test/iwin/AL/special.html";

// The host's calls without the transfer's texts.
Calls check_calls(const fakes::CallLog& log) {
  Calls out;
  for (const auto& e : log.entries) {
    const bool transfer = e == "status: Sending request..." || e == "status: Connected..." ||
                          e == "status: Transfer complete..." || e == "status: Disconnected..." ||
                          e.find("bytes transferred") != std::string::npos;
    if (!transfer && (e.rfind("status: ", 0) == 0 || e == "beep" || e.rfind("pause: ", 0) == 0)) out.push_back(e);
  }
  return out;
}

Calls stage_start(const std::string& checking, int pause, const std::string& what) {
  return {"status: " + checking,
          "pause: " + std::to_string(pause),
          "status: Connection process complete...",
          "status: Parsing " + what + " data - Phase 1...",
          "status: Parsing " + what + " data - Phase 2...",
          "status: Parsing " + what + " data - Phase 3..."};
}

std::size_t count(const fakes::CallLog& log, const std::string& entry) {
  return static_cast<std::size_t>(std::count(log.entries.begin(), log.entries.end(), entry));
}

Calls operator+(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WarningCheck, ACurrentWarningAndAnOldStatement) {
  ReportRig rig;
  rig.serve(kWarnings, "reports/allwarnings_al.html");
  rig.serve(kSpecial, "reports/special_al.html");
  std::vector<std::string> flag_during;
  rig.cast.after_piece = [&](std::size_t) { flag_during.push_back(rig.state.automatic_fetch); };
  EXPECT_TRUE(rig.warnings.cycle());

  EXPECT_EQ(rig.gets(), (Calls{"ipwHTTP4cast get: " + kWarnings, "ipwHTTP4cast get: " + kSpecial}));
  EXPECT_EQ(rig.cast.requests().front().referer, "") << "the warning check sends no Referer";
  EXPECT_EQ(flag_during, (Calls{"y", "y", "y", "y"}));
  EXPECT_EQ(rig.state.automatic_fetch, "");
  const Calls expected = stage_start("Checking for Warnings...", 100, "Warning") + Calls{"status: WEATHER WARNING!"} +
                         stage_start("Checking Special Weather Statements...", 500, "Weather Statements") +
                         Calls{"status: No Weather Statements found...", "pause: 1000"};
  EXPECT_EQ(check_calls(rig.log), expected);
  EXPECT_EQ(rig.hooks_run, (Calls{"dial if needed", "warning picture"}));
  EXPECT_EQ(rig.log.with_prefix("sound: "), Calls{"sound: HELLO"});
  EXPECT_EQ(rig.log.with_prefix("notify: "), Calls{"notify: Weather warning for AL | All Warnings for Alabama"});
  // Both pages, whole (no county chosen), in the report window.
  EXPECT_EQ(rig.window.text(), level2_cleaned(read_fixture("reports/allwarnings_al.html")).text +
                                   level2_cleaned(read_fixture("reports/special_al.html")).text);
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Forecast for AL");

  // The next cycle finds the same warning: picture and sound again, no second notification.
  EXPECT_TRUE(rig.warnings.cycle());
  EXPECT_EQ(rig.log.with_prefix("sound: ").size(), 2U);
  EXPECT_EQ(rig.log.with_prefix("notify: ").size(), 1U);
}

TEST(WarningCheck, TheCountysSectionNamesTheNotification) {
  ReportRig rig;
  rig.window.set_county_box("Tuscaloosa");
  rig.serve(kWarnings, "reports/allwarnings_al.html");
  rig.serve(kSpecial, "reports/special_al.html");
  rig.warnings.cycle();
  EXPECT_EQ(rig.log.with_prefix("notify: "),
            Calls{"notify: Weather warning for AL | TUSCALOOSA COUNTY IN WEST CENTRAL ALABAMA"});
  EXPECT_EQ(rig.window.text().rfind(" TUSCALOOSA COUNTY IN WEST CENTRAL ALABAMA\r\n* UNTIL 330 PM CDT", 0), 0U);
}

TEST(WarningCheck, ACurrentStatementWithAndWithoutAWarning) {
  const std::string current_special =
      text::replace_all(read_fixture("reports/special_al.html"), "521 AM CDT", "245 PM CDT");
  const std::string old_warnings =
      text::replace_all(read_fixture("reports/allwarnings_al.html"), "250 PM CDT", "250 AM CDT");
  struct Row {
    bool warning;
    const char* status;
  };
  for (const Row& row : {Row{true, "status: WARNING and SPECIAL WEATHER STATEMENT!"},
                         Row{false, "status: SPECIAL WEATHER STATEMENT!"}}) {
    ReportRig rig;
    rig.cast.script_body(kWarnings, row.warning ? read_fixture("reports/allwarnings_al.html") : old_warnings);
    rig.cast.script_body(kSpecial, current_special);
    rig.warnings.cycle();
    const Calls calls = check_calls(rig.log);
    const Calls tail(calls.end() - 2, calls.end());
    EXPECT_EQ(tail, (Calls{row.status, "pause: 500"}));
    EXPECT_EQ(rig.log.with_prefix("notify: Special weather statement for AL | ").size(), 1U);
    EXPECT_EQ(rig.hooks_run.back(), "warning picture");
  }
}

TEST(WarningCheck, OutsideTheUsBothStagesSaySoAndFetchNothing) {
  ReportRig rig;
  rig.display.set_caption("Cirrodex - Paris, France (O)");
  rig.warnings.cycle();
  EXPECT_TRUE(rig.gets().empty());
  EXPECT_EQ(check_calls(rig.log), (Calls{"status: AutoWarn option is only avail. in US locales...", "pause: 2500",
                                         "status: AutoWarn option is only avail. in US locales...", "pause: 2500"}));
}

TEST(WarningCheck, ShortPagesAndPagesWithNothingCountAsNone) {
  ReportRig rig;
  rig.cast.script_body(kWarnings, "<p>SEVERE THUNDERSTORM WARNING\r\n250 PM CDT SAT MAY 15 2027</p>");  // < 210
  rig.serve(kSpecial, "reports/allwarnings_none.html");  // "... are not currently available"
  rig.warnings.cycle();
  EXPECT_EQ(check_calls(rig.log),
            (Calls{"status: Checking for Warnings...", "pause: 100", "status: Connection process complete...",
                   "status: Parsing Warning data - Phase 1...", "status: Parsing Warning data - Phase 2...",
                   "status: No current Warnings found...", "pause: 1500",
                   "status: Checking Special Weather Statements...", "pause: 500",
                   "status: Connection process complete...", "status: Parsing Weather Statements data - Phase 1...",
                   "status: Parsing Weather Statements data - Phase 2...",
                   "status: No current Weather Statements found...", "pause: 1200"}));
  EXPECT_TRUE(rig.hooks_run.size() == 1 && rig.log.with_prefix("sound: ").empty());
}

TEST(WarningCheck, AFailedRequestEndsTheCheck) {
  ReportRig rig;
  rig.cast.script_error(kWarnings, 7, "Connection refused");
  rig.warnings.cycle();
  EXPECT_EQ(rig.gets(), Calls{"ipwHTTP4cast get: " + kWarnings});
  const Calls calls = check_calls(rig.log);
  EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"status: Error - checking for Warnings...", "pause: 2200"}));

  ReportRig second;
  second.serve(kWarnings, "reports/allwarnings_none.html");
  second.cast.script_error(kSpecial, 7, "Connection refused");
  second.warnings.cycle();
  const Calls tail = check_calls(second.log);
  EXPECT_EQ(Calls(tail.end() - 2, tail.end()),
            (Calls{"status: Error - checking for Weather Statements...", "pause: 2200"}));
}

TEST(WarningCheck, NoYearAndAnUnreadableTime) {
  ReportRig rig;
  rig.clock.set(fakes::local_time(2028, 5, 15, 14, 55));
  rig.serve(kWarnings, "reports/allwarnings_al.html");
  rig.serve(kSpecial, "reports/special_al.html");
  rig.warnings.cycle();
  Calls calls = check_calls(rig.log);
  EXPECT_EQ(calls[6], "status: Error - year not found in Warnings text.");
  EXPECT_EQ(calls[7], "pause: 2200");
  EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
            (Calls{"status: Error - year not found in Weather Statements.", "pause: 1900"}));

  ReportRig bad;
  bad.cast.script_body(kWarnings, text::replace_all(read_fixture("reports/allwarnings_al.html"), "250 PM", "2X0 PM"));
  bad.cast.script_body(kSpecial, text::replace_all(read_fixture("reports/special_al.html"), "521 AM", "5Y1 AM"));
  bad.warnings.cycle();
  calls = check_calls(bad.log);
  EXPECT_EQ(Calls(calls.begin() + 6, calls.begin() + 9),
            (Calls{"beep", "status: Error: Invalid time/date found-WMSG.", "pause: 2500"}));
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
            (Calls{"beep", "status: Error: Invalid time/date found-SWSMSG.", "pause: 2500"}));
}

TEST(WarningCheck, TheDialUpStepCanEndTheCycle) {
  ReportRig rig;
  rig.dial_stops = true;
  EXPECT_FALSE(rig.warnings.cycle());
  EXPECT_TRUE(rig.gets().empty());
  EXPECT_EQ(rig.hooks_run, Calls{"dial if needed"});
}

TEST(WarningCheck, TheWarningSound) {
  {
    ReportRig rig;  // the user's file plays on while the check goes on
    rig.settings.set("soundfile", "/tmp/warning.wav");
    rig.serve(kWarnings, "reports/allwarnings_al.html");
    rig.serve(kSpecial, "reports/special_al.html");
    rig.sound.set_playing(true);
    rig.warnings.check_warnings();
    EXPECT_EQ(rig.log.with_prefix("sound: "), Calls{"sound: /tmp/warning.wav"});
    EXPECT_EQ(count(rig.log, "pause: 100"), 1U) << "only the stage's own pause";
  }
  {
    ReportRig rig;  // the built-in sound is waited for, in short pauses, as long as it plays
    rig.serve(kWarnings, "reports/allwarnings_al.html");
    rig.serve(kSpecial, "reports/special_al.html");
    rig.sound.set_playing(true);
    rig.warnings.check_warnings();
    EXPECT_EQ(rig.log.with_prefix("sound: "), Calls{"sound: HELLO"});
    EXPECT_EQ(count(rig.log, "pause: 100"), 301U);
  }
  {
    ReportRig rig;  // no sound: a beep instead
    rig.sound.set_starts(false);
    rig.serve(kWarnings, "reports/allwarnings_al.html");
    rig.serve(kSpecial, "reports/special_al.html");
    rig.warnings.check_warnings();
    const Calls calls = check_calls(rig.log);
    EXPECT_EQ(Calls(calls.begin() + 6, calls.begin() + 8), (Calls{"status: WEATHER WARNING!", "beep"}));
  }
}

struct FakeCycleTimer final : CycleTimer {
  int interval = 100000;
  int starts = 0;
  int interval_ms() const override { return interval; }
  void set_interval_ms(int ms) override { interval = ms; }
  void start() override { ++starts; }
};

TEST(WarningCycle, TheIntervalFromTheSettingAndThePreferencesHook) {
  struct Row {
    const char* value;
    int interval;
    Calls calls;
  };
  for (const Row& row : std::vector<Row>{
           {"10", 600000, {}},
           {"4", 1800000, {}},
           {"5", 300000, {}},
           {nullptr, 100000, {}},
           {"soon", 100000, {"beep", "status: Error setting Warning cycle.", "pause: 2000"}},
       }) {
    ReportRig rig;
    if (row.value) rig.settings.set("WarningCycle", row.value);
    rig.log.clear();
    FakeCycleTimer timer;
    set_warning_cycle(rig.settings, rig.host, timer);
    EXPECT_EQ(timer.interval, row.interval) << (row.value ? row.value : "missing");
    EXPECT_EQ(rig.host_calls(), row.calls);
    EXPECT_EQ(timer.starts, 0);
  }
  ReportRig rig;
  rig.settings.set("WarningCycle", "20");
  FakeCycleTimer timer;
  warning_preferences_confirmed(rig.settings, rig.host, timer);
  EXPECT_EQ(timer.interval, 1200000);
  EXPECT_EQ(timer.starts, 0) << "AutoWarn off: the timer stays off";
  rig.settings.set("AutoWarn", "y");
  warning_preferences_confirmed(rig.settings, rig.host, timer);
  EXPECT_EQ(timer.starts, 1);
}

TEST(WarningCycle, TheStartUpWorkRunsOneCycleWithTheAutomaticFlag) {
  ReportRig rig;
  std::vector<std::string> runs;
  rig.cycle.hooks.warning_cycle = [&] { runs.push_back(rig.state.automatic_fetch); };
  rig.cycle.get_startup_wstats();
  EXPECT_TRUE(runs.empty()) << "AutoWarn off";
  rig.settings.set("AutoWarn", "y");
  rig.cycle.get_startup_wstats();
  EXPECT_EQ(runs, Calls{"y"});
  EXPECT_EQ(rig.state.automatic_fetch, "");
}

TEST(StartupWork, TheWarningCheckThenTheWallpaperThenTheHangUp) {
  for (const bool hang_up : {false, true}) {
    ReportRig rig;
    rig.settings.set("AutoWarn", "y");
    if (hang_up) rig.settings.set("hangup", "y");
    std::vector<std::string> steps;
    rig.cycle.hooks.warning_cycle = [&] { steps.push_back("warning check"); };
    rig.cycle.hooks.automatic_wallpaper = [&] {
      steps.push_back("wallpaper, automatic flag '" + rig.state.automatic_fetch + "'");
    };
    rig.cycle.hooks.hang_up = [&] { steps.push_back("hang up after " + rig.host_calls().back()); };
    rig.cycle.get_startup_wstats();
    Calls expected = {"warning check", "wallpaper, automatic flag ''"};
    if (hang_up) expected.push_back("hang up after pause: 400");
    EXPECT_EQ(steps, expected);
  }
}

}  // namespace
}  // namespace cirrodex
