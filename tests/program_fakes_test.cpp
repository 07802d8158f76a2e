// The whole program on fakes alone: no settings file, no network, no sound
// server, no notification area, no desktop. What a user does reaches only
// the ports the test gave it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>
#include <filesystem>

#include "app/program.h"
#include "conditions/condition_picture.h"
#include "conditions/forecast_page.h"
#include "conditions/stats_log.h"
#include "platform/data_files.h"
#include "platform/fakes/fake_append_file.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_date_format.h"
#include "platform/fakes/fake_dialup.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_mail.h"
#include "platform/fakes/fake_notifications.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/fake_sound.h"
#include "platform/fakes/fake_taskbar.h"
#include "platform/fakes/fake_tray.h"
#include "platform/fakes/fake_wallpaper.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qt_tray.h"
#include "reports/html_forecast_link.h"
#include "resources/builtin.h"
#include "skins/picture.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;

struct FakePorts {
  fakes::CallLog log;
  fakes::MemorySettingsStore settings, moon_place;
  LoadedServices services{Services(*builtin_resource("SERVICES", "CONF")), {}};
  fakes::FakeHost host{log};
  fakes::FakeClock clock;
  fakes::FakeHttpTransfer ipw{log}, cast{log}, ick{log};
  fakes::FakeDataFiles data_files{log};
  fakes::FakeHttpTransfer ick2{log, "ickHTTP2", &data_files}, nm2{log, "NMHTTP2"};
  fakes::FakeSound sound{log};
  fakes::FakeShell shell{log};
  fakes::FakeTray tray{log};
  fakes::FakeDialUp dialup{log};
  fakes::FakeOnlineDetector online;
  fakes::FakeTaskbarChannel taskbar{log};
  fakes::FakeAppendFile files{log};
  fakes::FakeDateFormat date_format;
  fakes::FakeMail mail{log};
  fakes::FakeNotifications notifications{log};
  fakes::FakeHttpTransfer browser{log, "browser"};
  fakes::FakeWallpaper wallpaper{log};

  FakePorts() {
    services.services.override_with(
        "conditions = http://wx.test\nusage_counter = http://maker.test\nmaker_files = http://files.test\n"
        "maker_web = http://web.test\nnws_iwin = http://iwin.test\n",
        "test");
    clock.set(fakes::local_time(2026, 12, 11, 14, 30));
    sound.name_sound("sMax", *builtin_resource("SMAX", "WAVE"));
  }
  ProgramPorts ports() {
    ProgramPorts p;
    p.settings = &settings;
    p.moon_place = &moon_place;
    p.services = &services;
    p.host = &host;
    p.clock = &clock;
    p.ipwHTTP1 = &ipw;
    p.ipwHTTP4cast = &cast;
    p.ickHTTP1 = &ick;
    p.ickHTTP2 = &ick2;
    p.NMHTTP2 = &nm2;
    p.data_files = &data_files;
    p.sound = &sound;
    p.shell = &shell;
    p.tray = &tray;
    p.dialup = &dialup;
    p.online = &online;
    p.taskbar = &taskbar;
    p.files = &files;
    p.date_format = &date_format;
    p.mail = &mail;
    p.notifications = &notifications;
    p.browser_http = &browser;
    p.wallpaper = &wallpaper;
    return p;
  }
  bool logged(const std::string& entry) const {
    return std::find(log.entries.begin(), log.entries.end(), entry) != log.entries.end();
  }
};

class ProgramOnFakes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folders nobody may write to: the fakes stand for every file the program keeps.
    root_ = fs::path(::testing::TempDir()) / ("fakes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(ProgramOnFakes, APresetIsFetchedShownAndSummarisedThroughThePorts) {
  FakePorts f;
  f.settings.write("Locations", "loc0", "Tuscaloosa, AL");
  f.settings.write("Settings", "playsounds", "y");
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_page.html");
  ASSERT_TRUE(page.bytes);
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html", *page.bytes);

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  EXPECT_TRUE(f.logged("status: Welcome to Cirrodex. Press F1 for help."));
  EXPECT_TRUE(f.logged("sound: sMax")) << "the start's sound goes to the sound port";
  ASSERT_NE(f.tray.icon(0), nullptr);
  EXPECT_EQ(f.tray.icon(0)->tip, "Cirrodex");

  QAction* preset = program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"});
  ASSERT_NE(preset, nullptr);
  preset->trigger();

  EXPECT_TRUE(f.logged("get: http://maker.test/assets/CirrodexCount.txt"));
  EXPECT_TRUE(f.logged("get: http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html"));
  EXPECT_EQ(program.main_window().caption(), "Cirrodex - Tuscaloosa, AL");
  EXPECT_EQ(f.tray.icon(0)->tip,
            "Partly Cloudy && 72\xB0"
            "F");
  EXPECT_TRUE(
      f.logged("taskbar: Cirrodex - Tuscaloosa, AL - Partly Cloudy - 72\xB0"
               "F / Humidity: 45% - Wind: From the South @ 10mph"));
  EXPECT_EQ(f.host.status(), "Thank you for using Cirrodex...");
  EXPECT_GT(f.host.paused_ms(), 0) << "pauses go to the host port and take no time";

  program.main_window().move(40, 30);
  program.main_window().close();
  EXPECT_EQ(f.settings.read("Settings", "Xpos"), "40");
  EXPECT_EQ(f.tray.icon(0), nullptr) << "the icon leaves the notification area at exit";
  EXPECT_FALSE(fs::exists(root_)) << "nothing was written outside the ports";
}

std::string status_slot(Program& program) {
  for (const DisplaySlot& slot : program.main_window().SkinForm1->skin()->displays)
    if (slot.id == "TEXT_STATUSBAR") return slot.text;
  return "<none>";
}

// Whether the entries appear in the log in this order (others may come between).
bool in_order(const fakes::CallLog& log, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& e : log.entries)
    if (at < wanted.size() && e == wanted[at]) ++at;
  return at == wanted.size();
}

TEST_F(ProgramOnFakes, AReadingIsLoggedThenRaisesTheAlarmBeforeTheSummary) {
  FakePorts f;
  f.settings.write("Locations", "loc0", "Tuscaloosa, AL");
  for (const auto& [key, value] : {std::pair{"writelog", "y"},
                                   {"AlarmType", "email"},
                                   {"AlarmTemp", "70"},
                                   {"AlarmTempCompare", "exceeds"},
                                   {"Ahost", "relay.test:2525"},
                                   {"AUserEmail", "me@example.org"},
                                   {"AsendtoE", "you@example.org"}})
    f.settings.write("Settings", key, value);
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_page.html");
  ASSERT_TRUE(page.bytes);
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html", *page.bytes);

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();

  const std::string stamp = "12/11/2026 2:30:00 PM";
  const std::string record = "Tuscaloosa, AL," + stamp +
                             ",Partly Cloudy,72\xB0"
                             "F,45%,30.12 in,From the South @ 10mph,10 miles,50\xB0"
                             "F,70\xB0"
                             "F,75\xB0"
                             "F\r\n";
  EXPECT_EQ(f.files.content("Cirrodex.log"),
            "Cirrodex Log File - created: " + stamp + "\r\n" + std::string(kLogHeader) + "\r\n" + record);
  EXPECT_TRUE(in_order(f.log, {"status: Writing data to log file...",
                               "append: Cirrodex.log (" + std::to_string(record.size()) + " bytes)",
                               "status: Log file updated...", "pause: 500", "status: Processing moon phase image...",
                               "status: Thank you for using Cirrodex...", "mail connect: relay.test:2525",
                               "mail send: me@example.org -> you@example.org", "mail disconnect", "pause: 1000",
                               "taskbar: Cirrodex - Tuscaloosa, AL - Partly Cloudy - 72\xB0"
                               "F / Humidity: 45% - Wind: From the South @ 10mph"}))
      << ::testing::PrintToString(f.log.entries);
  // The alarm's texts go straight to the window's status slot.
  EXPECT_EQ(status_slot(program), "Alarm Message sent!");
  ASSERT_TRUE(f.mail.sent());
  EXPECT_EQ(f.mail.sent()->body.at(4), "Current location of Cirrodex - Tuscaloosa, AL.");
  EXPECT_EQ(f.mail.sent()->body.at(9),
            "Cirrodex can be found on the web at http://web.test/html/software/Cirrodex.html ");

  // Without writelog and with the alarm off, neither step runs.
  f.log.clear();
  f.settings.write("Settings", "writelog", "n");
  f.settings.write("Settings", "AlarmType", "none");
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  EXPECT_EQ(f.log.with_prefix("append"), std::vector<std::string>{});
  EXPECT_EQ(f.log.with_prefix("mail"), std::vector<std::string>{});
  EXPECT_FALSE(f.logged("status: Writing data to log file..."));
  program.main_window().close();
  EXPECT_TRUE(f.logged("mail abort")) << "the exit ends a mail that still waits for its server";
}

TEST_F(ProgramOnFakes, ViewLogFileAndCheckForUpdateThroughThePorts) {
  FakePorts f;
  f.ipw.script_body("http://files.test/assets/cirrodexvs.txt", "Cirrodex\r\nVersion#2.10.0\r\n");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();

  f.log.clear();
  program.actions().run_command(cmd::ViewLogFile);
  EXPECT_EQ(f.log.with_prefix("message: "),
            std::vector<std::string>{"message: Error - Cirrodex.log file does not exist. To use this feature, you "
                                     "must have the Log option on.  See the General Preferences under Options."});
  f.files.put("Cirrodex.log", "x");
  program.actions().run_command(cmd::ViewLogFile);
  EXPECT_TRUE(f.logged("open: " + (fs::current_path() / "Cirrodex.log").string()));

  f.log.clear();
  program.actions().run_command(cmd::CheckUpdate);
  EXPECT_TRUE(in_order(f.log, {"get: http://files.test/assets/cirrodexvs.txt", "status: Sending request...",
                               "status: Transfer complete...",
                               "message: You are using an older version (2.05.0). The latest version is 2.10.0.",
                               "status: Thank you for using Cirrodex..."}))
      << ::testing::PrintToString(f.log.entries);
  EXPECT_EQ(f.ipw.requests().back().referer, "Cirrodex_by_Velmoraworks");
  // The version text does not linger for the next conditions document.
  EXPECT_EQ(program.retrieval().received_page(), "");

  f.log.clear();
  f.ipw.script_error("http://files.test/assets/cirrodexvs.txt", 7, "Couldn't connect to server");
  program.actions().run_command(cmd::CheckUpdate);
  EXPECT_EQ(f.log.with_prefix("message: "),
            std::vector<std::string>{"message: Error retrieving version #.  Please try again later."});
  program.main_window().close();
}

TEST_F(ProgramOnFakes, ExitInTheMiddleOfADownloadEndsQuietlyOnBothPaths) {
  for (const char* auto_proxy : {"", "y"}) {
    FakePorts f;
    f.settings.write("Locations", "loc0", "Tuscaloosa, AL");
    f.settings.write("Settings", "AutoProxy", auto_proxy);
    const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_page.html");
    ASSERT_TRUE(page.bytes);
    f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
    fakes::FakeHttpTransfer& path = *auto_proxy ? f.ick : f.ipw;
    path.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html", *page.bytes, 4);

    Program program(CIRRODEX_SHARE_DIR, f.ports());
    program.start();
    program.main_window().move(40, 30);
    path.after_piece = [&](std::size_t piece) {
      // The user closes the window while the download's event loop runs.
      if (piece == 1) program.actions().run_command(cmd::Exit);
    };
    program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();

    EXPECT_EQ(f.log.with_prefix("message: "), std::vector<std::string>{}) << "path " << auto_proxy;
    EXPECT_EQ(program.main_window().caption(), "Cirrodex") << "the page was not parsed after the exit";
    EXPECT_EQ(f.settings.read("Settings", "Xpos"), "40");
    EXPECT_EQ(f.settings.read("Settings", "Ypos"), "30");
    EXPECT_EQ(f.tray.icon(0), nullptr);
    EXPECT_FALSE(program.refresh_timer().isActive());
    EXPECT_FALSE(program.retrieval().running());
  }
}

TEST_F(ProgramOnFakes, AReadingDrawsTheTemperatureIconsAndSpeaksTheTemperature) {
  FakePorts f;
  f.settings.write("Locations", "loc0", "Tuscaloosa, AL");
  f.settings.write("Settings", "TempIcon", "b");
  f.settings.write("Settings", "HindexIcon", "y");
  f.settings.write("Settings", "WindcIcon", "y");
  f.settings.write("Settings", "soundtemp", "y");
  for (const char* word : {"TEMPIS", "SEVENTY", "S2", "DEGREES"})
    f.sound.name_sound(word, *builtin_resource(word, "WAVE"));
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_page.html");
  ASSERT_TRUE(page.bytes);
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html", *page.bytes);

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  const TrayPicture program_picture = f.tray.icon(0)->picture;
  f.log.clear();
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();

  // Four icons: the main one with its condition picture, and the numbers.
  for (int id : {0, 1, 2, 3}) ASSERT_NE(f.tray.icon(id), nullptr) << id;
  EXPECT_EQ(f.tray.icon(0)->picture.width, 16);
  EXPECT_EQ(f.tray.icon(1)->tip, "Cirrodex - Tuscaloosa, AL");
  EXPECT_EQ(f.tray.icon(2)->tip, "Cirrodex - Tuscaloosa, AL- Heat Index");
  EXPECT_EQ(f.tray.icon(3)->tip, "Cirrodex - Tuscaloosa, AL- Windchill");
  for (int id : {1, 2, 3}) {
    const TrayPicture& p = f.tray.icon(id)->picture;
    EXPECT_EQ(p.width, 32) << id;
    EXPECT_NE(p, program_picture) << id;
    EXPECT_TRUE(std::all_of(p.argb.begin(), p.argb.end(), [](std::uint32_t px) { return (px >> 24) == 0xFF; }))
        << id << " is opaque";
  }
  EXPECT_EQ(f.tray.icon(1)->picture.argb[0], 0xFF0000FFu) << "blue by default";
  EXPECT_EQ(f.tray.icon(2)->picture.argb[0], 0xFF800000u) << "maroon by default";
  EXPECT_EQ(f.tray.icon(3)->picture.argb[0], 0xFF000080u) << "navy by default";
  // The right menu of an extra icon is the main icon's.
  EXPECT_TRUE(f.tray.press(2, TrayButton::Right));

  // The words after the icons, before the summary.
  EXPECT_EQ(f.log.with_prefix("sound: "),
            (std::vector<std::string>{"sound: TEMPIS", "sound: SEVENTY", "sound: S2", "sound: DEGREES"}));
  const auto at = [&](const std::string& entry) {
    return std::find(f.log.entries.begin(), f.log.entries.end(), entry) - f.log.entries.begin();
  };
  const std::vector<std::string> summaries = f.log.with_prefix("taskbar: ");
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_LT(at("tray add 3 tip=Cirrodex"), at("sound: TEMPIS"));
  EXPECT_LT(at("sound: DEGREES"), at(summaries.front()));

  // The Preferences turn the heat index off: its icon goes at once.
  f.settings.write("Settings", "HindexIcon", "");
  program.temperature_icons().remove_turned_off();
  EXPECT_EQ(f.tray.icon(2), nullptr);
  EXPECT_NE(f.tray.icon(3), nullptr);

  // With TempIcon "y" the next reading puts the temperature into the main icon.
  f.settings.write("Settings", "TempIcon", "y");
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  EXPECT_EQ(f.tray.icon(0)->picture, f.tray.icon(1)->picture) << "the same 72 on blue";

  program.main_window().close();
  for (int id : {0, 1, 2, 3}) EXPECT_EQ(f.tray.icon(id), nullptr) << id << " leaves at exit";
}

// The reports menu items and the icon's warnings entry open the report
// window, which fetches on the report component; the warning timer's tick
// finds a current warning and shows it on the icon, the status line, the
// sound port and the notification port.
TEST_F(ProgramOnFakes, ReportsAndTheWarningCheckThroughThePorts) {
  FakePorts f;
  f.settings.write("Locations", "loc0", "Tuscaloosa, AL");
  f.settings.write("Settings", "AutoWarn", "y");
  f.settings.write("Settings", "WarningCycle", "10");
  f.clock.set(fakes::local_time(2027, 5, 15, 14, 55));
  f.sound.name_sound("HELLO", *builtin_resource("HELLO", "WAVE"));
  const auto fixture = [](const char* name) {
    return read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/reports/" + name).bytes.value_or("");
  };
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html",
                    read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_page.html").bytes.value_or(""));
  f.cast.script_body("http://iwin.test/iwin/AL/public.html", fixture("zone_al.html"));
  f.cast.script_body("http://iwin.test/iwin/AL/allwarnings.html", fixture("allwarnings_al.html"));
  f.cast.script_body("http://iwin.test/iwin/AL/special.html", fixture("special_al.html"));

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  EXPECT_TRUE(program.warning_cycle_timer().isActive()) << "AutoWarn with a WarningCycle";
  EXPECT_EQ(program.warning_cycle_timer().interval(), 600000);

  // Every text report's menu item is enabled, the icon's warnings entry too.
  PopupMenus& menus = program.main_window().menus();
  for (const auto& [menu, path] : std::vector<std::pair<MenuName, std::vector<std::string_view>>>{
           {MenuName::Forecasts, {"&Nowcast - Short-term Forecast"}},
           {MenuName::Forecasts, {"Forecast - TEXT Version... (NWS)"}},
           {MenuName::Reports, {"&Climate Data (NWS)"}},
           {MenuName::Reports, {"&Warnings and Advisories (NWS)"}},
           {MenuName::Reports, {"US Air Pollution Levels  (EPA)"}},
           {MenuName::Reports, {"Other", "Census Information", "Detail by US Zip..."}},
           {MenuName::Reports, {"Other", "USDA Reports", "Crop Weather Report by State"}},
           {MenuName::TrayRight, {"View &Warnings && Advisories..."}}}) {
    QAction* action = nullptr;
    if (path.size() == 1) action = menus.action(menu, {path[0]});
    if (path.size() == 3) action = menus.action(menu, {path[0], path[1], path[2]});
    ASSERT_NE(action, nullptr) << path.back();
    EXPECT_TRUE(action->isEnabled()) << path.back();
  }

  // No place yet: the icon's entry says so and opens nothing.
  menus.action(MenuName::TrayRight, {"View &Warnings && Advisories..."})->trigger();
  EXPECT_TRUE(f.logged("message: Sorry, you must first select a location."));
  ASSERT_NE(program.forecast_window(), nullptr);
  EXPECT_FALSE(program.forecast_window()->isVisible());

  menus.action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  f.log.clear();
  menus.action(MenuName::Reports, {"&Public Information (NWS)"})->trigger();
  EXPECT_TRUE(f.logged("get: http://iwin.test/iwin/AL/public.html"));
  TfrmForecast& window = *program.forecast_window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.caption(), "Cirrodex - Public Information for AL");
  EXPECT_NE(window.text().find("ALZ023-152100-"), std::string::npos);
  EXPECT_FALSE(f.logged("status: Transfer complete...")) << "the transfer's texts went to the report window";
  window.close();
  EXPECT_EQ(program.text_reports()->kind(), "");

  // The warning timer's tick.
  const TrayPicture before = f.tray.icon(0)->picture;
  f.log.clear();
  program.warning_cycle_tick();
  EXPECT_TRUE(in_order(f.log, {"get: http://iwin.test/iwin/AL/allwarnings.html", "status: WEATHER WARNING!",
                               "notify: Weather warning for AL | All Warnings for Alabama", "sound: HELLO",
                               "get: http://iwin.test/iwin/AL/special.html", "status: No Weather Statements found..."}))
      << ::testing::PrintToString(f.log.entries);
  const auto png = condition_picture_png(kWarningPicture);
  ASSERT_TRUE(png);
  QImage warning;
  ASSERT_TRUE(warning.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
  EXPECT_NE(f.tray.icon(0)->picture, before);
  EXPECT_EQ(f.tray.icon(0)->picture, QtTray::to_picture(warning)) << "the warning triangle";
  EXPECT_TRUE(program.warning_cycle_timer().isActive());
  program.main_window().close();
  EXPECT_FALSE(program.warning_cycle_timer().isActive());
}

// The start-up work runs one cycle when AutoWarn is on, which turns the
// timer on at its first interval even without a WarningCycle.
TEST_F(ProgramOnFakes, TheStartUpWorkStartsTheWarningCycle) {
  FakePorts f;
  f.settings.write("Settings", "AutoWarn", "y");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  EXPECT_FALSE(program.warning_cycle_timer().isActive());
  program.run_startup_retrieval();
  EXPECT_TRUE(f.logged("status: Checking for Warnings..."));
  EXPECT_TRUE(program.warning_cycle_timer().isActive());
  EXPECT_EQ(program.warning_cycle_timer().interval(), 100000);
  program.main_window().close();
}

}  // namespace
}  // namespace cirrodex

namespace cirrodex {
namespace {

// Makes a folder current for a test and goes back afterwards.
struct InFolder {
  explicit InFolder(const fs::path& folder) : before(fs::current_path()) {
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(before); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  fs::path before;
};

TEST_F(ProgramOnFakes, TheForecastButtonShowsThePageOfTheLatestReading) {
  FakePorts f;
  // The page goes to disk here, in the data folder, for the browser to open.
  InFolder data(root_ / "data");
  FolderDataFiles disk;
  ProgramPorts ports = f.ports();
  ports.data_files = &disk;
  f.settings.write("Locations", "loc0", "Muscle Shoals, AL");
  f.settings.write("Settings", "Datasource", "1");
  f.settings.write("Settings", "playsounds", "y");
  f.sound.name_sound("sOkay", *builtin_resource("SOKAY", "WAVE"));
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/forecast/service_page.html");
  ASSERT_TRUE(page.bytes);
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Muscle_Shoals.html";
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body(url, *page.bytes);

  Program program(CIRRODEX_SHARE_DIR, ports);
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Muscle Shoals, AL"})->trigger();
  ASSERT_TRUE(f.logged("get: " + url));
  EXPECT_EQ(program.main_window().caption(), "Cirrodex - Muscle Shoals, AL");
  const FileRead written = read_whole_file((root_ / "data" / "forecast.html").string());
  EXPECT_EQ(written.bytes,
            forecast_page(*page.bytes, {"http://wx.test", "http://web.test/html/software/Cirrodex.html"}));

  // The button shows the saved page without a download.
  f.log.clear();
  ASSERT_EQ(program.browser_window(), nullptr) << "made on first use";
  emit program.main_window().forecastPageRequested();
  TfrmBrowser* browser = program.browser_window();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(f.log.with_prefix("get: "), std::vector<std::string>{});
  const QString shown = browser->browser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Forecast for Muscle Shoals, Alabama"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral(".TODAY...Sunny. Highs in the upper 30s.")));
  EXPECT_FALSE(shown.contains(QStringLiteral("End of Forecast")));
  EXPECT_EQ(browser->status_pane(0)->text(), QStringLiteral("Done"));
  browser->close();
  EXPECT_TRUE(f.logged("sound: sOkay"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(program.browser_window(), nullptr) << "closing destroys it";

  program.main_window().close();
}

TEST_F(ProgramOnFakes, WithTheRawFormTheButtonFetchesThePageForm) {
  FakePorts f;
  f.settings.write("Locations", "loc0", "Muscle Shoals, AL");
  f.settings.write("Settings", "Datasource", "2");
  const std::string raw = "http://wx.test/auto/raw/AL/Muscle_Shoals.html";
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Muscle_Shoals.html";
  f.ipw.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
  f.ipw.script_body(raw, *read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/conditions_raw.txt").bytes);
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/forecast/service_page.html");
  f.ipw.script_body(url, *page.bytes);
  f.data_files.put("forecast.html", "<p>an old page</p>");

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Muscle Shoals, AL"})->trigger();
  ASSERT_TRUE(f.logged("get: " + raw));
  EXPECT_EQ(f.log.with_prefix("write"), std::vector<std::string>{}) << "the raw form is not HTML";

  f.log.clear();
  emit program.main_window().forecastPageRequested();
  EXPECT_TRUE(in_order(
      f.log, {"remove: forecast.html", "get: " + url,
              "write: forecast.html (" + std::to_string(f.data_files.content("forecast.html").size()) + " bytes)",
              "browser get: " + url}))
      << ::testing::PrintToString(f.log.entries);
  EXPECT_EQ(f.data_files.content("forecast.html"),
            forecast_page(*page.bytes, {"http://wx.test", "http://web.test/html/software/Cirrodex.html"}));
  ASSERT_NE(program.browser_window(), nullptr);
  EXPECT_TRUE(program.browser_window()->isVisible());
  program.main_window().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(program.browser_window(), nullptr) << "the exit takes the browser with it";
}

TEST_F(ProgramOnFakes, AnExitWhileTheForecastLoadsEndsItQuietly) {
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html";
  const FileRead page = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/forecast/service_page.html");
  ASSERT_TRUE(page.bytes);
  for (const bool in_browser : {false, true}) {
    FakePorts f;
    fakes::FakeHttpTransfer& exits_in = in_browser ? f.browser : f.ipw;
    f.ipw.script_body(url, *page.bytes, 3);
    f.browser.script_body(url, *page.bytes, 3);
    Program program(CIRRODEX_SHARE_DIR, f.ports());
    program.start();
    program.main_window().set_caption("Cirrodex - Tuscaloosa, AL");
    exits_in.after_piece = [&](std::size_t piece) {
      if (piece == 0) program.actions().run_command(cmd::Exit);
    };
    emit program.main_window().forecastPageRequested();
    EXPECT_EQ(f.tray.icon(0), nullptr) << "the exit ran";
    if (!in_browser) {
      EXPECT_EQ(program.browser_window(), nullptr) << "no browser after the exit";
      EXPECT_EQ(f.log.with_prefix("browser get: "), std::vector<std::string>{});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(program.browser_window(), nullptr) << (in_browser ? "in the browser" : "in the button's download");
  }
}

TEST_F(ProgramOnFakes, TheForecastsMenuOpensTheSimpleForecastTheCustomLinkAndTheLocalForecast) {
  FakePorts f;
  f.ipw.script_body("https://www.wunderground.com", "<html>home</html>");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  PopupMenus& menus = program.main_window().menus();
  const std::string_view html = "Forecast - &HTML Version - (W.U.)";
  for (QAction* a : {menus.action(MenuName::Forecasts, {html, "View &Custom Page"}),
                     menus.action(MenuName::Forecasts, {html, "View &Main Page"}),
                     menus.action(MenuName::Forecasts, {html, "&Define Custom Link"}),
                     menus.action(MenuName::Forecasts, {"Forecast - &Simple Version... (calc)"}),
                     menus.action(MenuName::Reports, {"US Fire/Acreage Incident Report"})}) {
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }

  f.log.clear();
  menus.action(MenuName::Forecasts, {html, "View &Main Page"})->trigger();
  EXPECT_TRUE(in_order(f.log, {"open: https://www.wunderground.com", "get: https://www.wunderground.com"}))
      << ::testing::PrintToString(f.log.entries);
  EXPECT_EQ(f.ipw.requests().back().referer, "Cirrodex_by_Velmoraworks-html_forecast_link");
  EXPECT_FALSE(f.logged("beep"));

  // No link yet: the message, then the define window with the missing marker.
  f.log.clear();
  menus.action(MenuName::Forecasts, {html, "View &Custom Page"})->trigger();
  EXPECT_EQ(f.log.with_prefix("message: "), std::vector<std::string>{"message: " + std::string(kNoCustomPage)});
  TfrmCustomWU* define = program.custom_link_window();
  ASSERT_NE(define, nullptr);
  EXPECT_TRUE(define->isVisible());
  EXPECT_EQ(define->address_box()->text(), QStringLiteral("n/a"));
  const std::string page = "https://www.wunderground.com/forecast/us/al/tuscaloosa";
  f.ipw.script_body(page, "<html>page</html>");
  define->address_box()->setText(QString::fromStdString(page));
  define->ok_button()->click();
  EXPECT_FALSE(define->isVisible());
  EXPECT_EQ(f.settings.read("Settings", "htmlforecasturl"), page);
  f.log.clear();
  menus.action(MenuName::Forecasts, {html, "View &Custom Page"})->trigger();
  EXPECT_TRUE(in_order(f.log, {"open: " + page, "get: " + page, "status: Your browser should display your page."}))
      << ::testing::PrintToString(f.log.entries);

  menus.action(MenuName::Forecasts, {"Forecast - &Simple Version... (calc)"})->trigger();
  ASSERT_NE(program.simple_forecast_window(), nullptr);
  EXPECT_TRUE(program.simple_forecast_window()->isVisible());

  menus.action(MenuName::Reports, {"US Fire/Acreage Incident Report"})->trigger();
  TfrmLocalForecast* local = program.local_forecast_window();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->isVisible());
  EXPECT_EQ(local->kind(), "usfi");
  local->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(program.local_forecast_window(), nullptr);
  program.main_window().close();
}

TEST_F(ProgramOnFakes, AMenuImageOpensInTheImageWindowAndAbortingDeletesItsFile) {
  FakePorts f;
  f.services.services.override_with("nws_radar = http://radar.test\n", "test");
  const FileRead loop = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/animated.gif");
  ASSERT_TRUE(loop.bytes);
  f.ick2.script_body("http://radar.test/ridge/standard/CONUS_loop.gif", *loop.bytes);

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  QAction* radar = program.main_window().menus().action(MenuName::Images, {"Mini-Radar (6 hr. loop)"});
  ASSERT_NE(radar, nullptr);
  program.main_window().menus().refresh_enabled();
  EXPECT_TRUE(radar->isEnabled());
  radar->trigger();

  TfrmImage* window = program.image_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("US Radar (6-hour Animation) - IWIN"));
  EXPECT_EQ(window->shown_frame().size(), QSize(4, 4));
  EXPECT_EQ(window->frame_interval_ms(), 100) << "the loop plays at its own pace";
  EXPECT_EQ(f.host.status(), "Thank you for using Cirrodex...");
  EXPECT_EQ(program.retrieval().received_flag(), "") << "the shared flag is cleared after the fetch";
  EXPECT_TRUE(f.data_files.exists("CONUS_loop.gif"));

  f.log.clear();
  program.main_window().menus().action(MenuName::GetStats, {"&Abort Cirrodex data retrieval"})->trigger();
  EXPECT_TRUE(in_order(f.log, {"status: Closing internal connections...", "pause: 500", "status: Connection Aborted...",
                               "pause: 100", "remove: CONUS_loop.gif"}))
      << ::testing::PrintToString(f.log.entries);
  program.main_window().close();
}

TEST_F(ProgramOnFakes, TheWallpaperAtStartUpOnItsTimerAndFromTheImageWindow) {
  FakePorts f;
  const FileRead jpeg = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/baseline.jpg");
  ASSERT_TRUE(jpeg.bytes);
  f.ick2.script_body("http://img.test/sat.jpg", *jpeg.bytes);
  f.settings.write("Settings", "YesWallpaper", "y");
  f.settings.write("Settings", "AutoWallpaper", "http://img.test/sat.jpg");
  f.settings.write("Settings", "Wallpaperloc", "120,40");

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  EXPECT_TRUE(program.wallpaper_timer().isActive());
  EXPECT_EQ(program.wallpaper_timer().interval(), 25 * 60000);
  program.run_startup_retrieval();
  EXPECT_EQ(f.log.with_prefix("wallpaper"),
            std::vector<std::string>{"wallpaper: /data/cirrodex-desktop-1.bmp position 120 40"});
  EXPECT_TRUE(f.logged("status: Wallpaper updated at 2:30:00 PM"));
  EXPECT_FALSE(program.image_window()->isVisible()) << "fetched without showing the window";
  EXPECT_FALSE(f.data_files.exists("wptemp.jpg"));

  // The timer's tick does it again, into the other file.
  ASSERT_TRUE(QMetaObject::invokeMethod(&program.wallpaper_timer(), "timeout"));
  EXPECT_EQ(f.wallpaper.current, "/data/cirrodex-desktop-2.bmp");

  // From the image window's menu, with the radar loop it shows.
  f.services.services.override_with("nws_radar = http://radar.test\n", "test");
  const FileRead loop = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/animated.gif");
  ASSERT_TRUE(loop.bytes);
  f.ick2.script_body("http://radar.test/ridge/standard/CONUS_loop.gif", *loop.bytes);
  program.main_window().menus().refresh_enabled();
  program.main_window().menus().action(MenuName::Images, {"Mini-Radar (6 hr. loop)"})->trigger();
  ASSERT_TRUE(program.image_window()->isVisible());
  ASSERT_TRUE(program.image_window()->save_wallpaper_item()->isEnabled());
  program.image_window()->save_wallpaper_item()->trigger();
  EXPECT_EQ(f.wallpaper.current, "/data/cirrodex-desktop-1.bmp");
  const PictureResult set = decode_bmp(f.data_files.content("cirrodex-desktop-1.bmp"));
  ASSERT_TRUE(set.picture);
  EXPECT_EQ(set.picture->width, 4) << "the loop's first frame at the window's picture size";
  EXPECT_EQ(f.log.with_prefix("wallpaper: ").size(), 3u);
  program.main_window().close();
}

TEST_F(ProgramOnFakes, TheTreeviewOpensTheSelectorWhoseOkayShowsThePictureInTheImageWindow) {
  FakePorts f;
  f.services.services.override_with("nws_radar = http://radar.test\n", "test");
  const FileRead still = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/still.gif");
  ASSERT_TRUE(still.bytes);
  f.ick2.script_body("http://radar.test/ridge/standard/CONUS_0.gif", *still.bytes);

  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  ImageSelection& selection = program.image_selection();
  EXPECT_NE(selection.cam_window(), nullptr) << "made at start-up";
  EXPECT_NE(selection.radar_window(), nullptr);
  EXPECT_NE(selection.radar_area_dialog(), nullptr);
  EXPECT_EQ(selection.selector(), nullptr) << "made only when opened";

  QAction* treeview = program.main_window().menus().action(MenuName::Images, {"Treeview  (complete list)"});
  ASSERT_NE(treeview, nullptr);
  program.main_window().menus().refresh_enabled();
  EXPECT_TRUE(treeview->isEnabled());
  treeview->trigger();
  TfrmImageSelect* selector = selection.selector();
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->isVisible());

  selector->search_box()->setText(QStringLiteral("us rcm radar image - noaa/nws"));
  selector->find_button()->click();
  ASSERT_NE(selector->tree()->currentItem(), nullptr);
  selector->okay_button()->click();
  TfrmImage* window = program.image_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("US RCM Radar Image - NOAA/NWS"));
  EXPECT_TRUE(f.data_files.exists("CONUS_0.gif"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(selection.selector(), nullptr) << "destroyed on closing";

  // The Preferences dialog's way in: a pick writes the setting and hands the caption back.
  std::string caption;
  program.open_pick("w2", [&](std::string chosen) { caption = std::move(chosen); });
  ASSERT_NE(selection.selector(), nullptr);
  selection.selector()->tree()->setCurrentItem(selection.selector()->item_at(0));
  selection.selector()->okay_button()->click();
  EXPECT_EQ(caption, "None");
  EXPECT_EQ(f.settings.read("Settings", "AutoWallpaper2"), "None");
  program.main_window().close();
}

TEST_F(ProgramOnFakes, WebLinksOpenTheBrowserAndSendTheirTaggedRequestOnTheirPath) {
  FakePorts f;
  f.services.services.override_with(
      "ski_reports = http://ski.test\nlightning_network = http://lightning.test\nroad_arkansas = http://ar.test\n",
      "test");
  f.nm2.script_body("http://ski.test/ski-reports", "<html>snow</html>");
  f.ipw.script_body("http://lightning.test/", "<html>flash</html>");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  PopupMenus& menus = program.main_window().menus();
  menus.action(MenuName::Reports, {"Ski Reports..."})->trigger();
  EXPECT_TRUE(in_order(f.log, {"open: http://ski.test/ski-reports", "NMHTTP2 get: http://ski.test/ski-reports",
                               "status: Get Succeeded"}));
  EXPECT_EQ(f.nm2.requests().back().referer, "Cirrodex_by_Velmoraworks-ski_reports_link");

  menus.action(MenuName::Reports, {"Lightning Network..."})->trigger();
  EXPECT_TRUE(in_order(f.log, {"open: http://lightning.test/", "get: http://lightning.test/"}));
  EXPECT_EQ(f.ipw.requests().back().referer, "Cirrodex_by_Velmoraworks_link");
  EXPECT_EQ(program.retrieval().received_page(), "") << "the page is not kept";

  // The Arkansas page's request fails on ipwHTTP1 (no script): a beep, no error report.
  f.log.clear();
  EXPECT_NO_THROW(menus.action(MenuName::Reports, {"&Travel Info", "&Road Conditions", "Arkansas"})->trigger());
  EXPECT_TRUE(in_order(f.log, {"open: http://ar.test/", "get: http://ar.test/", "beep"}));
  program.main_window().close();
}

TEST_F(ProgramOnFakes, DailyChartsReadTheLogThroughThePorts) {
  FakePorts f;
  f.files.put("Cirrodex.log",
              "Cirrodex Log File - created: 12/1/2026 8:00:00 AM\r\nLocation,State/Country\r\n"
              "Austin, TX,12/11/2026 8:00:00 AM,Clear,75\xB0"
              "F,65%,30.01 in,Calm,10 miles,50\xB0"
              "F,n/a,n/a\r\n"
              "Austin, TX,12/11/2026 9:00:00 AM,Clear,77\xB0"
              "F,60%,30.02 in,Calm,10 miles,50\xB0"
              "F,n/a,n/a\r\n"
              "Austin, TX,12/10/2026 9:00:00 AM,Clear,70\xB0"
              "F,55%,30.03 in,Calm,10 miles,50\xB0"
              "F,n/a,n/a\r\n");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  program.main_window().set_caption("Cirrodex - Austin, TX");
  EXPECT_EQ(program.chart_window(), nullptr) << "made on first use";

  program.actions().run_command(cmd::ChartHumidity);
  TfrmChart* chart = program.chart_window();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->windowTitle(), QStringLiteral("Cirrodex - Humidity History for 12/11/2026"));
  ASSERT_EQ(chart->chart()->curves().size(), 1U);
  const auto& points = chart->chart()->curves()[0].points;
  ASSERT_EQ(points.size(), 2U);
  EXPECT_EQ(points[0].x, 2);
  EXPECT_EQ(points[1].y, 60);
  EXPECT_EQ(points[1].label, QStringLiteral("9:00:00 AM"));

  // Open: only raised; the kind waits for the next opening.
  program.actions().run_command(cmd::ChartPressure);
  EXPECT_EQ(chart->windowTitle(), QStringLiteral("Cirrodex - Humidity History for 12/11/2026"));
  chart->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(program.chart_window(), nullptr) << "destroyed on closing";
  program.actions().run_command(cmd::ChartTemperature);
  EXPECT_EQ(program.chart_window()->windowTitle(), QStringLiteral("Cirrodex - Temperature History for 12/11/2026"));
  program.chart_window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A day picked in the calendar.
  program.actions().run_command(cmd::PickADay);
  ASSERT_NE(program.calendar_window(), nullptr);
  EXPECT_TRUE(program.calendar_window()->isVisible());
  ASSERT_NE(program.chart_window(), nullptr);
  EXPECT_FALSE(program.chart_window()->isVisible());
  program.calendar_window()->calendar()->setSelectedDate(QDate(2026, 12, 10));
  emit program.calendar_window()->calendar()->clicked(QDate(2026, 12, 10));
  EXPECT_TRUE(program.chart_window()->isVisible());
  EXPECT_EQ(program.chart_window()->windowTitle(), QStringLiteral("Cirrodex - Temperature History for 12/10/2026"));
  ASSERT_EQ(program.chart_window()->chart()->curves()[0].points.size(), 1U);
  EXPECT_EQ(program.chart_window()->chart()->curves()[0].points[0].y, 70);
  program.main_window().close();
}

TEST_F(ProgramOnFakes, TheSupportMessageGoesThroughTheMailPort) {
  FakePorts f;
  f.settings.write("Settings", "Ahost", "mail.example");
  f.settings.write("Settings", "Auseremail", "ann@example.org");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  program.actions().run_command(cmd::SupportMessage);
  TfrmSupport* support = program.support_window();
  ASSERT_NE(support, nullptr);
  EXPECT_TRUE(support->isVisible());
  EXPECT_EQ(support->host_box()->text(), QStringLiteral("mail.example"));
  support->message_box()->setPlainText(QStringLiteral("Hello\nAnn"));
  f.log.clear();
  support->send_button()->click();
  ASSERT_TRUE(f.mail.sent().has_value());
  EXPECT_EQ(f.mail.sent()->recipients, std::vector<std::string>{"support@velmoraworks.com"});
  EXPECT_EQ(f.mail.sent()->body[1], "Hello\r\nAnn\r\n");
  EXPECT_TRUE(f.logged("status: Support Message sent!"));
  EXPECT_FALSE(support->isVisible());
  EXPECT_EQ(support->message_box()->toPlainText(), QStringLiteral("Hello\nAnn")) << "the text stays";
  program.main_window().close();
}

TEST_F(ProgramOnFakes, RunTaskBarStartsTheCompanionPausesAndSendsTheSummary) {
  FakePorts f;
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  f.log.clear();
  program.actions().run_command(cmd::RunTaskBar);
  ASSERT_GE(f.log.entries.size(), 3U) << ::testing::PrintToString(f.log.entries);
  EXPECT_TRUE(f.log.entries[0].starts_with("start: ")) << f.log.entries[0];
  EXPECT_TRUE(f.log.entries[0].ends_with("cirrodex-taskbar")) << f.log.entries[0];
  EXPECT_EQ(f.log.entries[1], "pause: 2000");
  EXPECT_TRUE(f.log.entries[2].starts_with("taskbar: ")) << f.log.entries[2];

  f.shell.start_works = false;
  f.log.clear();
  program.actions().run_command(cmd::RunTaskBar);
  EXPECT_EQ(f.log.with_prefix("pause: ").size(), 0U);
  EXPECT_EQ(f.log.with_prefix("message: ").size(), 1U);
  program.main_window().close();
}

TEST_F(ProgramOnFakes, GeneralPreferencesOpensAndItsOkReachesTheTimersAndTheProxy) {
  FakePorts f;
  f.settings.write("Settings", "AutoWallpaper", "http://pics.test/a.gif");
  f.settings.write("Settings", "AutoWallpaperCap", "Radar picture");
  Program program(CIRRODEX_SHARE_DIR, f.ports());
  program.start();
  PopupMenus& menus = program.main_window().menus();
  QAction* item = menus.action(MenuName::Options, {"&General Preferences..."});
  ASSERT_NE(item, nullptr);
  menus.refresh_enabled();
  EXPECT_TRUE(item->isEnabled());
  item->trigger();

  TfrmPref* prefs = program.prefs_window();
  ASSERT_NE(prefs, nullptr);
  ASSERT_TRUE(prefs->isVisible());
  // Set while the dialog is open: OK gives them to the transfer components.
  f.settings.write("Settings", "ProxyUse", "y");
  f.settings.write("Settings", "Proxy", "proxy.test");
  prefs->startup_list()->setEditText(QStringLiteral("Tuscaloosa, AL"));
  prefs->wallpaper_cycle_box()->setText(QStringLiteral("10"));
  prefs->warn_yes()->click();
  prefs->warning_cycle_box()->setText(QStringLiteral("7"));
  QTest::mouseClick(prefs->ok_button(), Qt::LeftButton);

  EXPECT_FALSE(prefs->isVisible());
  EXPECT_EQ(f.settings.read("Settings", "AutoWarn"), "y");
  EXPECT_EQ(f.settings.read("Settings", "StartupLoc"), "Tuscaloosa, AL");
  EXPECT_TRUE(program.warning_cycle_timer().isActive());
  EXPECT_EQ(program.warning_cycle_timer().interval(), 7 * 60000);
  EXPECT_TRUE(program.wallpaper_timer().isActive());
  EXPECT_EQ(program.wallpaper_timer().interval(), 10 * 60000);
  EXPECT_EQ(program.retrieval().proxy_ipwHTTP1.host, "proxy.test");
  program.main_window().close();
}

}  // namespace
}  // namespace cirrodex
