#pragma once
// The running program: the main window and everything it owns, wired
// together, from the splash gauge to the exit's writes. It builds no
// outside service itself: each port comes from ProgramPorts, and a port
// left empty gets the real adapter.

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/calendar_window.h"
#include "app/chart_window.h"
#include "app/connect_pref_window.h"
#include "app/core/connection.h"
#include "app/core/forecast_button.h"
#include "app/core/menu_actions.h"
#include "app/core/retrieval.h"
#include "app/core/running_state.h"
#include "app/core/startup.h"
#include "app/core/temperature_icons.h"
#include "app/core/text_reports.h"
#include "app/core/wallpaper.h"
#include "app/core/warning_check.h"
#include "app/custom_link_window.h"
#include "app/forecast_window.h"
#include "app/image_selection.h"
#include "app/image_window.h"
#include "app/local_forecast_window.h"
#include "app/location_window.h"
#include "app/main_tray.h"
#include "app/main_window.h"
#include "app/moon_window.h"
#include "app/prefs_window.h"
#include "app/simple_forecast_window.h"
#include "app/splash_window.h"
#include "app/support_window.h"
#include "app/tip_window.h"
#include "charts/daily_chart.h"
#include "conditions/parse_stats.h"
#include "conditions/readings.h"
#include "images/catalogue_opener.h"
#include "images/image_window.h"
#include "locations/presets.h"
#include "platform/append_file.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/date_format.h"
#include "platform/dialup.h"
#include "platform/host.h"
#include "platform/http.h"
#include "platform/mail.h"
#include "platform/notifications.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/taskbar_channel.h"
#include "platform/tray.h"
#include "platform/wallpaper.h"
#include "reports/html_forecast_link.h"
#include "skins/skin_setup.h"

namespace cirrodex {

// What the program needs from outside. Tests give fakes; every member left
// empty gets the real adapter, which the program makes and owns.
struct ProgramPorts {
  SettingsStore* settings = nullptr;         // settings.ini in the config folder
  SettingsStore* moon_place = nullptr;       // Moontool.ini in the config folder
  const LoadedServices* services = nullptr;  // the built-in list and the user's copy
  Host* host = nullptr;                      // the main window's status line, pauses, message boxes
  Clock* clock = nullptr;
  // The main window's transfer components (libcurl).
  HttpTransfer* ipwHTTP1 = nullptr;
  HttpTransfer* ipwHTTP4cast = nullptr;
  HttpTransfer* ickHTTP1 = nullptr;  // the system-proxy path
  // The image window's: the pictures, and the tagged requests of web links.
  HttpTransfer* ickHTTP2 = nullptr;
  HttpTransfer* NMHTTP2 = nullptr;
  DataFiles* data_files = nullptr;  // forecast.html and the downloaded pictures in the data folder
  Sound* sound = nullptr;
  Shell* shell = nullptr;
  Tray* tray = nullptr;
  DialUp* dialup = nullptr;
  OnlineDetector* online = nullptr;
  TaskbarChannel* taskbar = nullptr;
  AppendFile* files = nullptr;             // the stats log in the data folder
  DateFormat* date_format = nullptr;       // the desktop locale's (QLocale)
  Mail* mail = nullptr;                    // SMTP over libcurl
  Notifications* notifications = nullptr;  // org.freedesktop.Notifications on the session bus
  // The HTML viewers' pages and pictures (libcurl).
  HttpTransfer* browser_http = nullptr;
  // The desktop's wallpaper (gsettings, xfconf, Plasma or the X root window).
  Wallpaper* wallpaper = nullptr;
};

// The warning cycle's timer over a QTimer.
class QtCycleTimer final : public CycleTimer {
 public:
  explicit QtCycleTimer(QTimer& timer) : timer_(timer) {}
  int interval_ms() const override { return timer_.interval(); }
  void set_interval_ms(int ms) override { timer_.setInterval(ms); }
  void start() override { timer_.start(); }

 private:
  QTimer& timer_;
};

class Program final : public StartupPorts {
 public:
  // share_dir: share/cirrodex (help, skins, services list).
  explicit Program(std::string share_dir, ProgramPorts ports = {});
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates the windows behind the splash and shows the main window.
  void start();
  TForm1& main_window() { return window_; }
  MenuActions& actions() { return actions_; }
  RetrievalCycle& retrieval() { return retrieval_; }
  TemperatureIcons& temperature_icons() { return *temperatureIcons_; }
  TfrmLocation* location_window() { return location_window_.get(); }
  TfrmPleaseWait& please_wait() { return splash_; }
  TfrmMoon* moon_window() { return moon_.get(); }
  TfrmImage* image_window() { return image_.get(); }
  CatalogueOpener& catalogue() { return *catalogue_; }
  // The image selector and the windows it leads to. open_pick serves the
  // Preferences dialog's "Choose" buttons (mode "w" or "w2").
  ImageSelection& image_selection() { return *imageSelection_; }
  void open_pick(std::string mode, std::function<void(std::string caption)> chosen) {
    imageSelection_->open_pick(std::move(mode), std::move(chosen));
  }
  Tfrm_more* more_data_window() { return more_.get(); }
  TfrmForecastSimp* simple_forecast_window() { return forecastSimp_.get(); }
  TfrmCustomWU* custom_link_window() { return customWU_.get(); }
  // Made on first use; null again once closed.
  TfrmBrowser* browser_window() { return browser_.data(); }
  TfrmLocalForecast* local_forecast_window() { return localForecast_.data(); }
  QTimer& refresh_timer() { return Timer1; }
  QTimer& warning_cycle_timer() { return TimerWarningCycle; }
  QTimer& wallpaper_timer() { return TimerWallpaper; }
  // What the Preferences dialog hands to warning_preferences_confirmed.
  CycleTimer& warning_timer() { return warningTimer_; }
  TfrmForecast* forecast_window() { return forecast_.get(); }
  TextReports* text_reports() { return reports_.get(); }
  WarningCheck* warning_check() { return warnings_.get(); }
  MainTrayIcon& main_tray() { return *tray_; }
  // The daily charts: the chart window exists only while open.
  DailyChart& daily_chart() { return *dailyChart_; }
  TfrmChart* chart_window() { return chart_.data(); }
  TfrmCal* calendar_window() { return calendar_.get(); }
  TfrmSupport* support_window() { return support_.get(); }
  TfrmPref* prefs_window() { return pref_.get(); }
  // A report menu entry: the kind set and the report window shown.
  void open_report(const std::string& kind);
  // TimerWarningCycleTimer: one cycle of the warning check, then the timer on.
  void warning_cycle_tick();

  // StartupPorts
  void minimize_to_tray() override { tray_->minimize_logic(); }
  void set_startup_timer_enabled(bool enabled) override;
  int gauge_percent() override { return splash_.progress(); }
  void show_tip_of_the_day() override;
  void run_startup_retrieval() override { retrieval_.get_startup_wstats(); }

 private:
  struct Adapters;
  class PreferencesEffects;
  // The real adapter of each port the caller left empty.
  static ProgramPorts complete(ProgramPorts given, Adapters& adapters, TForm1& window);
  bool create_window(std::string_view name);
  void register_commands();
  void connect_window();
  void connect_retrieval();
  void first_show();
  void exit_sequence();
  void choose_location();
  void play_sound(std::string_view name);
  void write_log_record();
  void check_temperature_alarm();
  void create_report_windows();
  // The internal browser, made on first use, showing the address.
  void show_in_browser(const std::string& address);
  void show_local_forecast(const std::string& kind);
  ProxySettings image_proxy();
  // The chart window, made hidden when it does not exist.
  TfrmChart& chart_window_made();
  // A chart command: the kind, then the window shown (or only raised).
  void open_chart(std::string_view kind);
  void run_taskbar();
  // The wallpaper timer from AutoWallpaper and WallpaperCycle.
  void setup_wallpaper_cycle();

  std::string share_;
  TForm1 window_;
  std::unique_ptr<Adapters> adapters_;
  ProgramPorts ports_;  // complete: no member is empty
  Settings settings_;
  const Services& services_;
  MenuActions actions_;
  PresetList presets_;
  SkinSetup skins_;
  TfrmPleaseWait splash_;
  TipOfTheDay tip_;
  std::unique_ptr<TfrmAbout> about_;
  std::unique_ptr<MainTrayIcon> tray_;
  RunningState state_;

  // The conditions: the location, the parser and the cycle that drives them.
  LocationContext location_;
  Readings readings_;
  ConditionsParser parser_;
  RetrievalCycle retrieval_;
  // The temperature, heat-index and wind-chill icons of each reading.
  std::unique_ptr<TemperatureIcons> temperatureIcons_;
  // The mail component's events go to the status line; the alarm mail and
  // the support message send through ports_.mail with them. The program
  // owns them rather than the Preferences dialog, so neither needs a window.
  MailStatusLine mail_status_;

  std::unique_ptr<ConnectionManager> connection_;
  std::unique_ptr<TfrmConnectPref> connectPref_;
  // The General Preferences and what its OK changes in the program.
  std::unique_ptr<PreferencesEffects> prefsEffects_;
  std::unique_ptr<TfrmPref> pref_;
  // Built on first use, then only hidden.
  std::unique_ptr<TfrmLocation> location_window_;
  std::unique_ptr<Tfrm_more> more_;
  std::unique_ptr<TfrmMoon> moon_;
  // The text report window with its logic, and the warning check that
  // adds its finds to that window.
  std::unique_ptr<TfrmForecast> forecast_;
  std::unique_ptr<TextReports> reports_;
  std::unique_ptr<WarningCheck> warnings_;

  // Forecasts: the simple forecast, the custom link and its define window,
  // the forecast button; the browser windows destroy themselves on closing.
  std::unique_ptr<TfrmForecastSimp> forecastSimp_;
  std::unique_ptr<HtmlForecastLink> link_;
  std::unique_ptr<TfrmCustomWU> customWU_;
  std::unique_ptr<ForecastButton> forecastButton_;
  QPointer<TfrmBrowser> browser_;
  QPointer<TfrmLocalForecast> localForecast_;

  // The image window: its logic is the program's from the start (aborting
  // and the exit reach it), the window is made with the others.
  std::unique_ptr<ImageWindowLogic> imageLogic_;
  std::unique_ptr<CatalogueOpener> catalogue_;
  std::unique_ptr<TfrmImage> image_;
  // The automatic wallpaper, do_wallpaper and TimerWallpaper's tick.
  std::unique_ptr<WallpaperLogic> wallpaper_;
  std::unique_ptr<ImageSelection> imageSelection_;
  // The daily charts and the support message.
  std::unique_ptr<DailyChart> dailyChart_;
  QPointer<TfrmChart> chart_;
  std::unique_ptr<TfrmCal> calendar_;
  std::unique_ptr<TfrmSupport> support_;

  QTimer Timer1, timer_startup, Watcher, TimerWallpaper, TimerWarningCycle;
  QtCycleTimer warningTimer_{TimerWarningCycle};
};

}  // namespace cirrodex
