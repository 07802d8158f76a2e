#pragma once
// The Preferences dialog's logic: what each control shows from the settings
// (load_prefs), what OK writes and in which order (apply_prefs), what the
// controls that write at once write, the icon colours and the enabling
// rules. TfrmPref is a thin window over it; what OK changes in the running
// program (timers, menu sounds, tray icons, proxy) goes through PrefsEffects.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.h"
#include "platform/host.h"
#include "platform/settings.h"

namespace cirrodex {

inline constexpr std::string_view kNoneChoice = "None";

inline constexpr std::array<std::string_view, 8> kPauseChoices = {
    "1 second", "2 seconds", "5 seconds", "10 seconds", "15 seconds", "30 seconds", "45 seconds", "90 seconds"};
inline constexpr std::array<std::string_view, 8> kPauseValues = {"1000",  "2000",  "5000",  "10000",
                                                                 "15000", "30000", "45000", "90000"};
inline constexpr std::array<std::string_view, 4> kWallpaperStyles = {"Tile", "Center", "SizeToFit", "Choose X,Y:"};
inline constexpr std::string_view kChooseXY = "Choose X,Y:";
inline constexpr std::array<std::string_view, 2> kDataSources = {"1 - Original", "2 - Beta"};
inline constexpr std::array<std::string_view, 2> kAlarmCompares = {"exceeds", "falls below"};
// What the SMTP host box shows until a host is stored.
inline constexpr std::string_view kSmtpHostPlaceholder = "mail.yourisp.com";

// The longest refresh interval the timer can run: about 24.8 days.
inline constexpr long long kMaxFrequencyMinutes = 35791;

inline constexpr std::string_view kNoStartupLocationText =
    "Warning - you chose auto-update but didn't choose a startup location.";
inline constexpr std::string_view kBadXText = "Input error - you didn't enter a valid X value for Wallpaper location.";
inline constexpr std::string_view kBadYText = "Input error - you didn't enter a valid Y value for Wallpaper location.";
inline constexpr std::string_view kBadStyleText = "Error - invalid choice from Wallpaper style options.";
inline constexpr std::string_view kBadWallpaperCycleText = "Uh oh, invalid Wallpaper Update cycle time.";
inline constexpr std::string_view kBadWarningCycleText =
    "Uh oh, invalid Warning check cycle time.  Please enter the minutes between checks (5 or more).";
inline constexpr std::string_view kDataSourceNotice =
    "Please click \"Okay\" and restart Cirrodex \nfor these changes to take effect.";
inline constexpr std::string_view kTemperatureColourQuestion =
    "Would you like to choose your own background color for the Temperature icon?";

inline constexpr std::string_view kWarningSoundTitle = "Choose Sound File for Warnings";
inline constexpr std::string_view kWarningSoundFilter = "WAV files|*.wav|All files|*.*";
inline constexpr std::string_view kAlarmSoundTitle = "Choose WAV File";
inline constexpr std::string_view kAlarmSoundFilter = "Wav Files|*.wav|All files|*.*";

// The colour boxes' defaults: maroon for the heat index, navy for the wind chill.
inline constexpr ColourValue kHeatIndexBoxDefault = 0x000080;
inline constexpr ColourValue kWindChillBoxDefault = 0x800000;

enum class TrayIconChoice { Temperature, Weather, Both };
enum class AlarmChoice { None, Email, Audible };
enum class PrefIcon { Temperature, HeatIndex, WindChill };

// The dialog's controls, one member per control (texts as the boxes hold them).
struct PrefsForm {
  // Auto Stats
  bool auto_update = true;
  std::string frequency = "30";  // minutes
  std::vector<std::string> startup_list;
  std::string startup_location;  // the list's text
  int pause_choice = -1;         // index into kPauseChoices; -1 when none is chosen
  // Auto Wallpaper
  bool yes_wallpaper = false;
  std::string wallpaper1{kNoneChoice}, wallpaper2{kNoneChoice};
  std::string wallpaper_style{kWallpaperStyles[0]};  // the list's text
  std::string x_pos, y_pos;
  std::string wallpaper_cycle = "30";
  // Auto Warnings: Yes checked (No is the other of the pair)
  bool auto_warn = false;
  std::string warning_cycle = "25";
  // Tray Icons
  TrayIconChoice tray_icon = TrayIconChoice::Weather;
  bool heat_index_icon = false, wind_chill_icon = false;
  ColourValue heat_index_colour = kHeatIndexBoxDefault, wind_chill_colour = kWindChillBoxDefault;
  // General
  bool start_minimized = false;
  std::string data_source{kDataSources[0]};
  bool metric = false, write_log = false, play_sounds = false, speak_temperature = false;
  // Alarms
  std::string alarm_compare{kAlarmCompares[0]};
  std::string alarm_temperature;
  AlarmChoice alarm = AlarmChoice::None;
  std::string send_to, smtp_host{kSmtpHostPlaceholder}, your_address;
};

// Show: every control from the settings. The boxes whose keys are only shown
// when present (startup location, alarm texts, e-mail fields) keep what they
// held when the key is missing.
void load_prefs(Settings& settings, PrefsForm& form);

// The presets (slot 0 up to the first missing one) and "None", sorted
// without regard to case.
std::vector<std::string> startup_choices(Settings& settings);

// The startup list is usable only with automatic updates on.
inline bool startup_list_enabled(bool auto_update) { return auto_update; }
// The X and Y boxes are usable only for "Choose X,Y:".
inline bool xy_boxes_enabled(std::string_view style) { return style == kChooseXY; }

// What OK and the colour controls change in the running program.
class PrefsEffects {
 public:
  virtual ~PrefsEffects() = default;
  // The wallpaper timer set up again from AutoWallpaper and WallpaperCycle.
  virtual void setup_wallpaper_cycle() = 0;
  // The warning timer stopped, given WarningCycle and started.
  virtual void restart_warning_timer() = 0;
  // The warning timer stopped: the automatic warnings were turned off.
  virtual void stop_warning_timer() = 0;
  // The data source the retrieval uses from now on ("1" or "2").
  virtual void data_source_chosen(const std::string& source) = 0;
  // On: the menu sounds taken again from the current skin; off: forgotten.
  virtual void menu_sounds(bool on) = 0;
  // An extra notification-area icon whose option was turned off.
  virtual void remove_tray_icon(PrefIcon icon) = 0;
  // The proxy and authentication settings given to the transfer components;
  // throws std::exception when they cannot be applied (a bad proxy port).
  virtual void process_proxy_info() = 0;
  virtual void set_wallpaper_timer(bool running) = 0;
  // An icon drawn again with its new background colour.
  virtual void redraw_icon(PrefIcon icon) = 0;
};

enum class PrefsResult { Close, KeepOpen };

// OK: writes the settings in the dialog's order and applies them. A warning
// cycle that is not a number stops after the keys before it with a message
// (KeepOpen). The frequency and warning cycle boxes show the values that
// were stored when a minimum applied.
PrefsResult apply_prefs(PrefsForm& form, Settings& settings, Host& host, PrefsEffects& effects);

// The controls that write at once.
void auto_warn_chosen(Settings& settings, bool yes);
void start_minimized_clicked(Settings& settings, bool checked);
void write_log_clicked(Settings& settings, bool checked);
void speak_temperature_clicked(Settings& settings, bool checked);
void warning_sound_chosen(Settings& settings, const std::string& path);
void alarm_sound_chosen(Settings& settings, const std::string& path);

// The temperature icon's colour from the colour dialog: the named form
// ("clMaroon", or "$00BBGGRR"), then the icon redrawn.
void temperature_colour_chosen(Settings& settings, PrefsEffects& effects, ColourValue colour);
// A heat-index or wind-chill colour box changed: a named colour as its name,
// any other as "#RRGGBB"; then the icon redrawn.
std::string icon_box_colour_text(ColourValue colour);
void icon_colour_chosen(Settings& settings, PrefsEffects& effects, PrefIcon icon, ColourValue colour);

}  // namespace cirrodex
