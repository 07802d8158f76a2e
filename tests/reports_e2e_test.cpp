// End to end: the program fetches its text reports over HTTP from a local
// report service (the real transfer component on ipwHTTP4cast, the other
// ports fakes) and shows them in the real report window; the warning
// check finds a current warning there and raises a desktop notification on
// a private D-Bus session with a notification server of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "conditions/condition_picture.h"
#include "platform/curl_http.h"
#include "platform/fakes/fake_append_file.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_date_format.h"
#include "platform/fakes/fake_dialup.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_mail.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/fake_sound.h"
#include "platform/fakes/fake_taskbar.h"
#include "platform/fakes/fake_tray.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"
#include "platform/qt/dbus_notifications.h"
#include "platform/qt/qt_tray.h"
#include "platform/text.h"
#include "resources/builtin.h"
#include "tests/support/local_server.h"
#include "tests/support/notification_server.h"
#include "tests/support/report_samples.h"
#include "tests/support/service_child.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/" + name).bytes.value_or("");
}

void pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// Answers every message box that opens and keeps its text.
struct MessageCatcher {
  QStringList texts;
  QTimer timer;
  MessageCatcher() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->accept();
      }
    });
    timer.start();
  }
};

// Collects a body.
struct Body final : HttpEvents {
  std::string text;
  void on_transfer(std::int64_t, std::string_view piece) override { text.append(piece); }
};

class ReportsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("reports-e2e-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    put("iwin/AL/public.html", fixture("reports/zone_al.html"));
    put("iwin/AL/zone.html", fixture("reports/zone_al.html"));
    put("iwin/AL/allwarnings.html", fixture("reports/allwarnings_al.html"));
    put("iwin/AL/special.html", fixture("reports/special_al.html"));
    put(std::string("cdrom/lookup/906005492=/906005506=/906005514=/906005522=/CMD=RET/DB=C90STF3C1/F0=FIPS.STATE/"
                    "F1=STUB.GEO/FMT=HTML/LEV=STATE/SEL=06,California") +
            "/T=P1/T=P5/T=P6/T=P7/T=P13/T=P49/T=P50/T=P53/T=P54/T=P57/T=P78/T=P80/T=P80A/T=P114A/T=H5/T=H25/T=H43A/"
            "T=H61/T=H61A",
        fixture("reports/census_state.html"));
    ASSERT_TRUE(server_.start({(root_ / "www").string()})) << server_.why();
    const std::string here = "http://127.0.0.1:" + std::to_string(server_.port());
    services_.services.override_with("conditions = http://wx.test\nusage_counter = http://maker.test\nnws_iwin = " +
                                         here + "\ncensus_lookup = " + here + "\n",
                                     "test");
    clock_.set(fakes::local_time(2027, 5, 15, 14, 55));
    sound_.name_sound("HELLO", *builtin_resource("HELLO", "WAVE"));
    ipw_.script_body("http://maker.test/assets/CirrodexCount.txt", "1");
    ipw_.script_body("http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html", fixture("conditions_page.html"));
    settings_.write("Locations", "loc0", "Tuscaloosa, AL");
  }
  void TearDown() override {
    server_.stop();
    fs::remove_all(root_);
  }
  void put(const std::string& path, const std::string& body) {
    const fs::path file = root_ / "www" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << body;
  }
  ProgramPorts ports(Notifications* notifications) {
    ProgramPorts p;
    p.settings = &settings_;
    p.moon_place = &moon_place_;
    p.services = &services_;
    p.host = &host_;
    p.clock = &clock_;
    p.ipwHTTP1 = &ipw_;
    p.ipwHTTP4cast = &cast_;
    p.ickHTTP1 = &ick_;
    p.sound = &sound_;
    p.shell = &shell_;
    p.tray = &tray_;
    p.dialup = &dialup_;
    p.online = &online_;
    p.taskbar = &taskbar_;
    p.files = &files_;
    p.date_format = &date_format_;
    p.mail = &mail_;
    p.notifications = notifications;
    return p;
  }
  // The requests the report service saw since the last call.
  std::vector<std::string> requests() {
    CurlHttpTransfer reader(nullptr);
    Body body;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/_requests";
    reader.get(request, body);
    std::vector<std::string> out;
    for (const std::string_view line : text::lines(body.text)) out.emplace_back(line);
    return out;
  }
  bool logged(const std::string& entry) const {
    return std::find(log_.entries.begin(), log_.entries.end(), entry) != log_.entries.end();
  }

  fs::path root_;
  testing::LocalServer server_{CIRRODEX_REPORT_SERVER};
  fakes::CallLog log_;
  fakes::MemorySettingsStore settings_, moon_place_;
  LoadedServices services_{Services(*builtin_resource("SERVICES", "CONF")), {}};
  fakes::FakeHost host_{log_};
  fakes::FakeClock clock_;
  fakes::FakeHttpTransfer ipw_{log_}, ick_{log_};
  CurlHttpTransfer cast_{pump};
  fakes::FakeSound sound_{log_};
  fakes::FakeShell shell_{log_};
  fakes::FakeTray tray_{log_};
  fakes::FakeDialUp dialup_{log_};
  fakes::FakeOnlineDetector online_;
  fakes::FakeTaskbarChannel taskbar_{log_};
  fakes::FakeAppendFile files_{log_};
  fakes::FakeDateFormat date_format_;
  fakes::FakeMail mail_{log_};
};

const std::string kAgentLine = "\tCirrodex_by_Velmoraworks\tCirrodex HTTP Control 4cast";

TEST_F(ReportsEndToEnd, EachKindOfReportOverHttp) {
  DBusNotifications nowhere{QDBusConnection(QStringLiteral("never-connected"))};
  Program program(CIRRODEX_SHARE_DIR, ports(&nowhere));
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  TfrmForecast& window = *program.forecast_window();
  MessageCatcher messages;

  // An immediate kind: fetched as the window opens.
  program.open_report("p");
  EXPECT_EQ(requests(), std::vector<std::string>{"/iwin/AL/public.html" + kAgentLine});
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.caption(), "Cirrodex - Public Information for AL");
  EXPECT_NE(window.text_area()->toPlainText().indexOf("ALZ023-152100-\nTUSCALOOSA-"), -1);
  EXPECT_TRUE(window.text().ends_with("\r\n\r\n--- End of File --"));
  EXPECT_EQ(window.statusBar()->currentMessage(), " Thank you for using Cirrodex...");

  // The forecast with a county, after "&Get it".
  program.open_report("f");
  EXPECT_TRUE(requests().empty()) << "the forecast waits for Get it";
  ASSERT_TRUE(window.county_edit()->isVisible());
  window.county_edit()->setText("Tuscaloosa");
  QTest::mouseClick(window.get_it_button(), Qt::LeftButton);
  EXPECT_EQ(requests(), std::vector<std::string>{"/iwin/AL/zone.html" + kAgentLine});
  EXPECT_EQ(window.caption(), "Cirrodex - Text Forecast for TUSCALOOSA county, AL");
  EXPECT_TRUE(window.text_area()->toPlainText().startsWith("\nTUSCALOOSA-\nINCLUDING THE CITY OF TUSCALOOSA\n502"))
      << window.text();
  EXPECT_EQ(settings_.read("Settings", "County"), "Tuscaloosa");
  // A picture of the window to look at (run under Xvfb with QT_QPA_PLATFORM=xcb).
  if (const char* dir = std::getenv("CIRRODEX_SCREENSHOTS")) {
    QTest::qWait(300);
    window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/report-window-zone.png"));
  }

  // Census detail for a chosen state.
  program.open_report("s1");
  ASSERT_TRUE(window.state_list()->isVisible());
  window.state_list()->setCurrentText(QStringLiteral("06-California"));
  QTest::mouseClick(window.get_it_button(), Qt::LeftButton);
  const std::vector<std::string> census = requests();
  ASSERT_EQ(census.size(), 1U);
  EXPECT_NE(census.front().find("/LEV=STATE/SEL=06,California/T=P1/"), std::string::npos) << census.front();
  EXPECT_TRUE(window.fixed_pitch());
  EXPECT_NE(window.text().find("\tTotal\t29,760,021 |  P5. SEX"), std::string::npos) << window.text();
  EXPECT_TRUE(window.text().ends_with("--- End of File --\r\nThanks for using Cirrodex..."));

  // A short zip is refused before anything is fetched.
  program.open_report("s2");
  window.zip_edit()->setText(QStringLiteral("1234"));
  QTest::mouseClick(window.get_it_button(), Qt::LeftButton);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(messages.texts, QStringList{"Sorry, you entered an invalid zip."});

  // A page the service does not have.
  log_.clear();
  program.open_report("h");
  EXPECT_EQ(requests(), std::vector<std::string>{"/iwin/AL/hydro.html" + kAgentLine});
  EXPECT_EQ(window.statusBar()->currentMessage(), "Error retrieving information...");
  EXPECT_TRUE(logged("beep"));
  EXPECT_TRUE(logged("pause: 2000"));
  window.close();
  EXPECT_FALSE(window.fixed_pitch()) << "closing gives the text its font back";
  program.main_window().close();
}

TEST_F(ReportsEndToEnd, TheWarningCycleOverHttpWithADesktopNotification) {
  testing::PrivateSessionBus bus;
  if (!bus.up()) GTEST_SKIP() << "dbus-daemon could not start";
  testing::NotificationServer server;
  ASSERT_TRUE(server.serve(bus.connect(QStringLiteral("notification-server"))));
  DBusNotifications notifications(bus.connect(QStringLiteral("cirrodex")));
  Program program(CIRRODEX_SHARE_DIR, ports(&notifications));
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  requests();

  log_.clear();
  program.warning_cycle_tick();
  EXPECT_EQ(requests(), (std::vector<std::string>{"/iwin/AL/allwarnings.html\t<none>\tCirrodex HTTP Control 4cast",
                                                  "/iwin/AL/special.html\t<none>\tCirrodex HTTP Control 4cast"}));
  const auto statuses = log_.with_prefix("status: ");
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "status: WEATHER WARNING!"), statuses.end());
  EXPECT_EQ(statuses.back(), "status: No Weather Statements found...");
  EXPECT_TRUE(logged("sound: HELLO"));
  const auto png = condition_picture_png(kWarningPicture);
  QImage warning;
  ASSERT_TRUE(png &&
              warning.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
  EXPECT_EQ(tray_.icon(0)->picture, QtTray::to_picture(warning));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received.isEmpty(); }, 5000));
  EXPECT_EQ(server.received.front().summary, "Weather warning for AL");
  EXPECT_EQ(server.received.front().body, "All Warnings for Alabama");
  // The warnings were added to the (hidden) report window.
  EXPECT_NE(program.forecast_window()->text().find("SEVERE THUNDERSTORM WARNING"), std::string::npos);

  // An hour later the same issue line is stale: no warning, no new notification.
  clock_.set(fakes::local_time(2027, 5, 15, 15, 55));
  log_.clear();
  program.warning_cycle_tick();
  EXPECT_TRUE(logged("status: No warnings found..."));
  EXPECT_FALSE(logged("sound: HELLO"));
  QTest::qWait(100);
  EXPECT_EQ(server.received.size(), 1);
  program.main_window().close();
}

// The report addresses at a real cirrodex-service, which reads a stand-in
// for the NWS on 127.0.0.1: samples whose times are a few minutes before
// the test runs, the program's clock three minutes after them.
TEST_F(ReportsEndToEnd, TodaysReportsAndWarningsThroughTheService) {
  using namespace std::chrono;
  testing::PrivateSessionBus bus;
  if (!bus.up()) GTEST_SKIP() << "dbus-daemon could not start";
  testing::NotificationServer notices;
  ASSERT_TRUE(notices.serve(bus.connect(QStringLiteral("live-notification-server"))));

  // The issue line's hhmm is compared with the clock's: stay clear of local midnight.
  const sys_seconds issued = floor<minutes>(system_clock::now()) - minutes(3);
  minutes offset = hours(-5);
  if (const auto h = hh_mm_ss(issued + offset - floor<days>(issued + offset)).hours().count(); h == 0 || h == 23)
    offset = hours(-7);
  testing::write_nws_upstream(root_ / "nws", issued, offset);
  testing::LocalServer nws(CIRRODEX_REPORT_SERVER);
  ASSERT_TRUE(nws.start({(root_ / "nws").string()})) << nws.why();
  const std::string nws_here = "http://127.0.0.1:" + std::to_string(nws.port());
  fs::create_directories(root_ / "service-config" / "cirrodex");
  std::ofstream(root_ / "service-config" / "cirrodex" / "services.conf")
      << "nws_text_products = " << nws_here << "\nnws_api = " << nws_here << "\n";
  testing::ServiceChild service;
  ASSERT_TRUE(service.start(CIRRODEX_SERVICE_BINARY, (root_ / "service-config").string()));
  services_.services.override_with("nws_iwin = http://127.0.0.1:" + std::to_string(service.port()) + "\n", "test");
  auto set_clock = [&](hours later) {
    const auto local = issued + offset + minutes(3) + later;
    const year_month_day day(floor<days>(local));
    const hh_mm_ss time(local - floor<days>(local));
    clock_.set(fakes::local_time(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                                 static_cast<int>(static_cast<unsigned>(day.day())),
                                 static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())));
  };
  set_clock(hours(0));

  DBusNotifications notifications(bus.connect(QStringLiteral("live-cirrodex")));
  Program program(CIRRODEX_SHARE_DIR, ports(&notifications));
  program.start();
  program.main_window().menus().action(MenuName::GetStats, {"Tuscaloosa, AL"})->trigger();
  TfrmForecast& window = *program.forecast_window();

  // The zone forecast, cut to the county.
  program.open_report("f");
  window.county_edit()->setText("Tuscaloosa");
  QTest::mouseClick(window.get_it_button(), Qt::LeftButton);
  EXPECT_EQ(window.caption(), "Cirrodex - Text Forecast for TUSCALOOSA county, AL");
  EXPECT_TRUE(window.text_area()->toPlainText().startsWith(
      "\nTUSCALOOSA-JEFFERSON-\nINCLUDING THE CITIES OF TUSCALOOSA, NORTHPORT, BIRMINGHAM, HOOVER,\n"))
      << window.text();
  EXPECT_NE(window.text().find(".TONIGHT...SHOWERS AND THUNDERSTORMS LIKELY"), std::string::npos);
  EXPECT_EQ(window.text().find("PICKENS-"), std::string::npos) << "only the county's section";
  window.close();

  // The warning check: the tornado warning is current, the special
  // statement of 40 minutes ago is not.
  log_.clear();
  program.warning_cycle_tick();
  const auto statuses = log_.with_prefix("status: ");
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "status: WEATHER WARNING!"), statuses.end());
  EXPECT_EQ(statuses.back(), "status: No Weather Statements found...");
  EXPECT_TRUE(logged("sound: HELLO"));
  const auto png = condition_picture_png(kWarningPicture);
  QImage warning;
  ASSERT_TRUE(png &&
              warning.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
  EXPECT_EQ(tray_.icon(0)->picture, QtTray::to_picture(warning));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.received.isEmpty(); }, 5000));
  EXPECT_EQ(notices.received.front().summary, "Weather warning for AL");
  EXPECT_EQ(notices.received.front().body, "TUSCALOOSA AND PICKENS COUNTIES...") << "the cut starts at the county";

  // An hour later the same warning is stale.
  set_clock(hours(1));
  log_.clear();
  program.warning_cycle_tick();
  EXPECT_TRUE(logged("status: No warnings found..."));
  EXPECT_FALSE(logged("sound: HELLO"));
  QTest::qWait(100);
  EXPECT_EQ(notices.received.size(), 1);
  program.main_window().close();
}

}  // namespace
}  // namespace cirrodex
