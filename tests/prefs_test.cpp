// The Preferences dialog's logic on fakes: what the controls show from the
// settings, what OK stores and changes in the running program, in its
// order, and what the controls that write at once write.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/memory_settings_store.h"
#include "prefs/preferences.h"

namespace cirrodex {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Records each effect in the shared log, so its order against the messages shows.
class RecordingEffects final : public PrefsEffects {
 public:
  explicit RecordingEffects(fakes::CallLog& log) : log_(log) {}
  void setup_wallpaper_cycle() override { log_.add("effect: wallpaper cycle"); }
  void restart_warning_timer() override { log_.add("effect: warning timer"); }
  void stop_warning_timer() override { log_.add("effect: warning timer off"); }
  void data_source_chosen(const std::string& source) override { log_.add("effect: data source " + source); }
  void menu_sounds(bool on) override { log_.add(on ? "effect: menu sounds" : "effect: no menu sounds"); }
  void remove_tray_icon(PrefIcon icon) override { log_.add("effect: remove " + name(icon)); }
  void process_proxy_info() override {
    log_.add("effect: proxy");
    if (!proxy_failure.empty()) throw std::invalid_argument(proxy_failure);
  }
  void set_wallpaper_timer(bool running) override {
    log_.add(running ? "effect: wallpaper timer on" : "effect: wallpaper timer off");
  }
  void redraw_icon(PrefIcon icon) override { log_.add("effect: redraw " + name(icon)); }

  std::string proxy_failure;

 private:
  static std::string name(PrefIcon icon) {
    return icon == PrefIcon::Temperature ? "temperature" : icon == PrefIcon::HeatIndex ? "heat index" : "wind chill";
  }
  fakes::CallLog& log_;
};

struct Rig {
  fakes::CallLog log;
  fakes::MemorySettingsStore store;
  fakes::FakeHost host{log};
  Settings settings{store, host, KeyCheck::Strict};
  RecordingEffects effects{log};
  PrefsForm form;

  explicit Rig(const Values& stored = {}) {
    for (const auto& [key, value] : stored) settings.set(key, value);
    load_prefs(settings, form);
    log.clear();
  }
  std::string get(const std::string& key) { return settings.get(key); }
  PrefsResult ok() { return apply_prefs(form, settings, host, effects); }
  Lines logged(const std::string& prefix) const { return log.with_prefix(prefix); }
};

TEST(PrefsOk, StoresWhatTheControlsHold) {
  struct Case {
    const char* name;
    Values stored;
    std::function<void(PrefsForm&)> edit;
    Values expected;
    Lines messages;
  };
  const std::vector<Case> cases = {
      {"100 minutes", {}, [](PrefsForm& f) { f.frequency = "100"; }, {{"FreqCond", "6000000"}}, {}},
      {"20 minutes count as 30", {}, [](PrefsForm& f) { f.frequency = "20"; }, {{"FreqCond", "1800000"}}, {}},
      {"a frequency that is no number", {}, [](PrefsForm& f) { f.frequency = "often"; }, {{"FreqCond", "1800000"}}, {}},
      {"a frequency beyond the timer's reach",
       {},
       [](PrefsForm& f) { f.frequency = "99999999"; },
       {{"FreqCond", "2147460000"}},
       {}},
      {"wallpaper cycle 3", {}, [](PrefsForm& f) { f.wallpaper_cycle = "3"; }, {{"WallpaperCycle", "5"}}, {}},
      {"empty wallpaper cycle", {}, [](PrefsForm& f) { f.wallpaper_cycle = ""; }, {{"WallpaperCycle", "30"}}, {}},
      {"wallpaper cycle 45", {}, [](PrefsForm& f) { f.wallpaper_cycle = "45"; }, {{"WallpaperCycle", "45"}}, {}},
      {"wallpaper cycle no number",
       {},
       [](PrefsForm& f) { f.wallpaper_cycle = "ten"; },
       {{"WallpaperCycle", ""}},
       {"message: Uh oh, invalid Wallpaper Update cycle time."}},
      {"warning cycle 2",
       {},
       [](PrefsForm& f) {
         f.auto_warn = true;
         f.warning_cycle = "2";
       },
       {{"WarningCycle", "5"}},
       {}},
      {"warnings off leave the cycle",
       {{"WarningCycle", "40"}},
       [](PrefsForm& f) { f.warning_cycle = "abc"; },
       {{"WarningCycle", "40"}},
       {}},
      {"Both Icons", {}, [](PrefsForm& f) { f.tray_icon = TrayIconChoice::Both; }, {{"TempIcon", "b"}}, {}},
      {"Weather",
       {{"TempIcon", "y"}},
       [](PrefsForm& f) { f.tray_icon = TrayIconChoice::Weather; },
       {{"TempIcon", ""}},
       {}},
      {"Temperature", {}, [](PrefsForm& f) { f.tray_icon = TrayIconChoice::Temperature; }, {{"TempIcon", "y"}}, {}},
      {"a typed address",
       {},
       [](PrefsForm& f) { f.wallpaper1 = "http://pics.test/radar.gif"; },
       {{"AutoWallpaperCap", "http://pics.test/radar.gif"}, {"AutoWallpaper", "http://pics.test/radar.gif"}},
       {}},
      {"a typed secure address",
       {},
       [](PrefsForm& f) { f.wallpaper2 = "https://pics.test/sat.jpg"; },
       {{"AutoWallpaperCap2", "https://pics.test/sat.jpg"}, {"AutoWallpaper2", "https://pics.test/sat.jpg"}},
       {}},
      {"none in any case",
       {{"AutoWallpaper", "http://old.test/a.gif"}},
       [](PrefsForm& f) { f.wallpaper1 = "nOnE"; },
       {{"AutoWallpaperCap", "None"}, {"AutoWallpaper", "None"}},
       {}},
      {"a caption the selector chose",
       {{"AutoWallpaper", "http://sel.test/us.gif"}},
       [](PrefsForm& f) { f.wallpaper1 = "US Radar Image"; },
       {{"AutoWallpaperCap", "US Radar Image"}, {"AutoWallpaper", "http://sel.test/us.gif"}},
       {}},
      {"the radar area's choice stays",
       {{"AutoWallpaperCap2", "Regional/State Radar=AL"}, {"AutoWallpaper2", "http://radar.test/al.gif"}},
       [](PrefsForm& f) { f.wallpaper2 = "Regional/State Radar=AL"; },
       {{"AutoWallpaperCap2", "Regional/State Radar=AL"}, {"AutoWallpaper2", "http://radar.test/al.gif"}},
       {}},
      {"Center", {}, [](PrefsForm& f) { f.wallpaper_style = "Center"; }, {{"Wallpaperloc", "1"}}, {}},
      {"SizeToFit", {}, [](PrefsForm& f) { f.wallpaper_style = "SizeToFit"; }, {{"Wallpaperloc", "2"}}, {}},
      {"X and Y trimmed",
       {},
       [](PrefsForm& f) {
         f.wallpaper_style = "Choose X,Y:";
         f.x_pos = " 10 ";
         f.y_pos = "95";
       },
       {{"Wallpaperloc", "10,95"}},
       {}},
      {"a bad X is said and still written",
       {},
       [](PrefsForm& f) {
         f.wallpaper_style = "Choose X,Y:";
         f.x_pos = "abc";
         f.y_pos = "20";
       },
       {{"Wallpaperloc", "abc,20"}},
       {"message: Input error - you didn't enter a valid X value for Wallpaper location."}},
      {"an empty Y is said and still written",
       {},
       [](PrefsForm& f) {
         f.wallpaper_style = "Choose X,Y:";
         f.x_pos = "5";
         f.y_pos = "";
       },
       {{"Wallpaperloc", "5,"}},
       {"message: Input error - you didn't enter a valid Y value for Wallpaper location."}},
      {"no style chosen writes no style",
       {{"Wallpaperloc", "1"}},
       [](PrefsForm& f) { f.wallpaper_style = ""; },
       {{"Wallpaperloc", "1"}},
       {"message: Error - invalid choice from Wallpaper style options."}},
      {"no pause chosen writes none",
       {{"PauseTime", "7000"}},
       [](PrefsForm& f) { f.pause_choice = -1; },
       {{"PauseTime", "7000"}},
       {}},
      {"90 seconds", {}, [](PrefsForm& f) { f.pause_choice = 7; }, {{"PauseTime", "90000"}}, {}},
      {"beta data and metric",
       {},
       [](PrefsForm& f) {
         f.data_source = "2 - Beta";
         f.metric = true;
       },
       {{"Datasource", "2"}, {"Metric", "y"}},
       {}},
      {"auto-update off",
       {},
       [](PrefsForm& f) { f.auto_update = false; },
       {{"AutoUpdate", "n"}, {"StartupLoc", "Tuscaloosa, AL"}},
       {}},
      {"auto-update without a startup location",
       {},
       [](PrefsForm& f) { f.startup_location = "None"; },
       {{"AutoUpdate", "y"}, {"StartupLoc", "None"}},
       {"message: Warning - you chose auto-update but didn't choose a startup location."}},
      {"the e-mail alarm",
       {},
       [](PrefsForm& f) {
         f.alarm = AlarmChoice::Email;
         f.alarm_compare = "falls below";
         f.alarm_temperature = " 32 ";
         f.send_to = "me@home.test";
         f.smtp_host = "localhost";
         f.your_address = "wx@home.test";
       },
       {{"AlarmTempCompare", "falls below"},
        {"AlarmTemp", "32"},
        {"AlarmType", "email"},
        {"Asendtoe", "me@home.test"},
        {"Ahost", "localhost"},
        {"Auseremail", "wx@home.test"}},
       {}},
      {"the audible alarm leaves the e-mail fields",
       {{"Asendtoe", "old@home.test"}},
       [](PrefsForm& f) {
         f.alarm = AlarmChoice::Audible;
         f.send_to = "new@home.test";
       },
       {{"AlarmType", "audible"}, {"Asendtoe", "old@home.test"}, {"Ahost", "n/a"}},
       {}},
  };
  for (const Case& c : cases) {
    Rig rig(c.stored);
    rig.form.startup_location = "Tuscaloosa, AL";
    c.edit(rig.form);
    EXPECT_EQ(rig.ok(), PrefsResult::Close) << c.name;
    for (const auto& [key, value] : c.expected) EXPECT_EQ(rig.get(key), value) << c.name << ": " << key;
    EXPECT_EQ(rig.logged("message: "), c.messages) << c.name;
  }
}

TEST(PrefsOk, BoxesShowTheMinimumsThatWereStored) {
  Rig rig;
  rig.form.frequency = "20";
  rig.form.auto_warn = true;
  rig.form.warning_cycle = "2";
  rig.ok();
  EXPECT_EQ(rig.form.frequency, "30");
  EXPECT_EQ(rig.form.warning_cycle, "5");
}

TEST(PrefsOk, AMissingAutoUpdateShowsYesAndIsStoredAsYes) {
  Rig rig(Values{{"StartupLoc", "Tuscaloosa, AL"}});
  EXPECT_TRUE(rig.form.auto_update);
  rig.ok();
  EXPECT_EQ(rig.get("AutoUpdate"), "y");
  EXPECT_TRUE(rig.logged("message: ").empty());
}

TEST(PrefsOk, WritesAndAppliesInItsOrder) {
  Rig rig(Values{{"AutoWallpaper", "http://pics.test/a.gif"}});
  rig.form.startup_location = "Tuscaloosa, AL";
  rig.form.auto_warn = true;
  rig.form.pause_choice = 0;
  rig.form.wallpaper1 = "Picture";
  const std::size_t before = rig.store.writes().size();
  ASSERT_EQ(rig.ok(), PrefsResult::Close);

  Lines keys;
  for (std::size_t i = before; i < rig.store.writes().size(); ++i) {
    const std::string& w = rig.store.writes()[i];
    keys.push_back(w.substr(w.find('\\') + 1, w.find('=') - w.find('\\') - 1));
  }
  EXPECT_EQ(keys, (Lines{"AutoUpdate",     "StartupLoc",       "FreqCond",          "PauseTime",      "Metric",
                         "YesWallpaper",   "AutoWallpaperCap", "AutoWallpaperCap2", "AutoWallpaper2", "Wallpaperloc",
                         "WallpaperCycle", "WarningCycle",     "Datasource",        "playsounds",     "TempIcon",
                         "HindexIcon",     "WindcIcon",        "AlarmTempCompare",  "AlarmTemp",      "AlarmType"}));
  EXPECT_EQ(rig.log.entries, (Lines{"effect: wallpaper cycle", "effect: warning timer", "effect: data source 1",
                                    "effect: no menu sounds", "effect: remove temperature", "effect: remove heat index",
                                    "effect: remove wind chill", "effect: proxy", "effect: wallpaper timer on"}));
}

TEST(PrefsOk, TheWallpaperTimerFollowsTheStoredAddress) {
  for (const auto& [address, running] : std::vector<std::pair<std::string, bool>>{
           {"http://pics.test/a.gif", true}, {"a.gif", true}, {"None", false}, {"", false}}) {
    Rig rig(Values{{"AutoWallpaper", address}, {"AutoWallpaperCap", "Picture"}});
    rig.ok();
    EXPECT_EQ(rig.logged("effect: wallpaper timer").back(),
              running ? "effect: wallpaper timer on" : "effect: wallpaper timer off")
        << address;
  }
}

TEST(PrefsOk, IconsAndSoundsOnAreKeptAndTakenFromTheSkin) {
  Rig rig;
  rig.form.tray_icon = TrayIconChoice::Both;
  rig.form.heat_index_icon = true;
  rig.form.wind_chill_icon = true;
  rig.form.play_sounds = true;
  rig.ok();
  EXPECT_EQ(rig.get("HindexIcon"), "y");
  EXPECT_EQ(rig.get("WindcIcon"), "y");
  EXPECT_EQ(rig.get("playsounds"), "y");
  EXPECT_TRUE(rig.logged("effect: remove").empty());
  EXPECT_EQ(rig.logged("effect: menu"), Lines{"effect: menu sounds"});
}

TEST(PrefsOk, WarningsTurnedOffStopTheirTimer) {
  Rig rig(Values{{"AutoWarn", "y"}, {"WarningCycle", "10"}});
  auto_warn_chosen(rig.settings, false);
  rig.form.auto_warn = false;
  rig.form.warning_cycle = "2";
  rig.ok();
  EXPECT_EQ(rig.get("WarningCycle"), "10") << "the cycle is kept for the next time";
  EXPECT_EQ(rig.logged("effect: warning"), Lines{"effect: warning timer off"});
}

TEST(PrefsOk, ABadWarningCycleStopsAfterTheKeysBeforeIt) {
  Rig rig(Values{{"Datasource", "2"}, {"AlarmType", "audible"}});
  rig.form.startup_location = "Tuscaloosa, AL";
  rig.form.frequency = "60";
  rig.form.auto_warn = true;
  rig.form.warning_cycle = "soon";
  rig.form.data_source = "1 - Original";
  rig.form.alarm = AlarmChoice::None;

  EXPECT_EQ(rig.ok(), PrefsResult::KeepOpen);
  EXPECT_EQ(rig.get("FreqCond"), "3600000") << "written before the cycle stays written";
  EXPECT_EQ(rig.get("WallpaperCycle"), "30");
  EXPECT_EQ(rig.get("WarningCycle"), "n/a");
  EXPECT_EQ(rig.get("Datasource"), "2") << "nothing after the cycle is written";
  EXPECT_EQ(rig.get("AlarmType"), "audible");
  EXPECT_EQ(rig.log.entries,
            (Lines{"effect: wallpaper cycle", "beep", "message: " + std::string(kBadWarningCycleText)}));
}

TEST(PrefsOk, AProxyThatCannotBeAppliedIsReportedAndTheAlarmStillSaved) {
  Rig rig;
  rig.effects.proxy_failure = "ProxyPort is not a number: 80a";
  rig.form.alarm = AlarmChoice::Audible;
  EXPECT_EQ(rig.ok(), PrefsResult::Close);
  EXPECT_EQ(rig.get("AlarmType"), "audible");
  const Lines tail(rig.log.entries.end() - 3, rig.log.entries.end());
  EXPECT_EQ(tail, (Lines{"effect: proxy", "message: ProxyPort is not a number: 80a", "effect: wallpaper timer off"}));
}

TEST(PrefsShow, ControlsFromTheSettings) {
  struct Case {
    const char* name;
    Values stored;
    std::function<void(const PrefsForm&)> check;
  };
  const std::vector<Case> cases = {
      {"nothing stored",
       {},
       [](const PrefsForm& f) {
         EXPECT_TRUE(f.auto_update);
         EXPECT_EQ(f.frequency, "30");
         EXPECT_EQ(f.pause_choice, -1);
         EXPECT_EQ(f.wallpaper1, "None");
         EXPECT_EQ(f.wallpaper2, "None");
         EXPECT_EQ(f.wallpaper_style, "Tile");
         EXPECT_EQ(f.wallpaper_cycle, "30");
         EXPECT_FALSE(f.auto_warn);
         EXPECT_EQ(f.warning_cycle, "25");
         EXPECT_EQ(f.tray_icon, TrayIconChoice::Weather);
         EXPECT_EQ(f.heat_index_colour, kHeatIndexBoxDefault);
         EXPECT_EQ(f.wind_chill_colour, kWindChillBoxDefault);
         EXPECT_EQ(f.data_source, "1 - Original");
         EXPECT_EQ(f.alarm, AlarmChoice::None);
         EXPECT_EQ(f.smtp_host, kSmtpHostPlaceholder);
         EXPECT_EQ(f.startup_list, Lines{"None"});
       }},
      {"stored choices",
       {{"AutoUpdate", "n"},
        {"FreqCond", "5400000"},
        {"StartupLoc", "Tuscaloosa, AL"},
        {"PauseTime", "15000"},
        {"YesWallpaper", "y"},
        {"AutoWallpaperCap", "NONE"},
        {"AutoWallpaperCap2", "US Radar Image"},
        {"Wallpaperloc", "2"},
        {"WallpaperCycle", "60"},
        {"AutoWarn", "y"},
        {"WarningCycle", "10"},
        {"TempIcon", "b"},
        {"HindexIcon", "y"},
        {"Hindexiconcolor", "#102030"},
        {"WindcIconcolor", "clTeal"},
        {"Datasource", "2"},
        {"Metric", "y"},
        {"writelog", "y"},
        {"playsounds", "y"},
        {"soundtemp", "y"},
        {"StartMinimized", "y"},
        {"AlarmTempCompare", "falls below"},
        {"AlarmTemp", "32"},
        {"AlarmType", "email"},
        {"Ahost", "localhost"}},
       [](const PrefsForm& f) {
         EXPECT_FALSE(f.auto_update);
         EXPECT_EQ(f.frequency, "90");
         EXPECT_EQ(f.startup_location, "Tuscaloosa, AL");
         EXPECT_EQ(f.pause_choice, 4);
         EXPECT_TRUE(f.yes_wallpaper);
         EXPECT_EQ(f.wallpaper1, "None");
         EXPECT_EQ(f.wallpaper2, "US Radar Image");
         EXPECT_EQ(f.wallpaper_style, "SizeToFit");
         EXPECT_EQ(f.wallpaper_cycle, "60");
         EXPECT_TRUE(f.auto_warn);
         EXPECT_EQ(f.warning_cycle, "10");
         EXPECT_EQ(f.tray_icon, TrayIconChoice::Both);
         EXPECT_TRUE(f.heat_index_icon);
         EXPECT_FALSE(f.wind_chill_icon);
         EXPECT_EQ(f.heat_index_colour, 0x302010u);
         EXPECT_EQ(f.wind_chill_colour, 0x808000u);
         EXPECT_EQ(f.data_source, "2 - Beta");
         EXPECT_TRUE(f.metric && f.write_log && f.play_sounds && f.speak_temperature && f.start_minimized);
         EXPECT_EQ(f.alarm_compare, "falls below");
         EXPECT_EQ(f.alarm_temperature, "32");
         EXPECT_EQ(f.alarm, AlarmChoice::Email);
         EXPECT_EQ(f.smtp_host, "localhost");
       }},
      {"values outside the lists",
       {{"AutoUpdate", "Y"},
        {"FreqCond", "soon"},
        {"PauseTime", "4000"},
        {"Wallpaperloc", "120,45"},
        {"TempIcon", "x"},
        {"AlarmType", "loud"},
        {"AutoWarn", "Y"}},
       [](const PrefsForm& f) {
         EXPECT_FALSE(f.auto_update) << "only y and missing show Yes";
         EXPECT_EQ(f.frequency, "30");
         EXPECT_EQ(f.pause_choice, -1);
         EXPECT_EQ(f.wallpaper_style, "Choose X,Y:");
         EXPECT_EQ(f.x_pos, "120");
         EXPECT_EQ(f.y_pos, "45");
         EXPECT_EQ(f.tray_icon, TrayIconChoice::Weather);
         EXPECT_EQ(f.alarm, AlarmChoice::Audible);
         EXPECT_FALSE(f.auto_warn);
       }},
      {"temperature icon and none alarm",
       {{"TempIcon", "y"}, {"AlarmType", "none"}, {"Wallpaperloc", "1"}},
       [](const PrefsForm& f) {
         EXPECT_EQ(f.tray_icon, TrayIconChoice::Temperature);
         EXPECT_EQ(f.alarm, AlarmChoice::None);
         EXPECT_EQ(f.wallpaper_style, "Center");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.stored);
    c.check(rig.form);
  }
}

TEST(PrefsShow, BoxesShownOnlyWhenPresentKeepTheirText) {
  Rig rig(Values{{"StartupLoc", "Tuscaloosa, AL"}, {"Asendtoe", "me@home.test"}});
  rig.settings.erase_setting_section("Settings");
  load_prefs(rig.settings, rig.form);
  EXPECT_EQ(rig.form.startup_location, "Tuscaloosa, AL");
  EXPECT_EQ(rig.form.send_to, "me@home.test");
}

TEST(PrefsShow, StartupListIsThePresetsAndNoneSorted) {
  Rig rig;
  for (const auto& [slot, place] : std::vector<std::pair<std::string, std::string>>{
           {"loc0", "tuscaloosa, AL"}, {"loc1", "Anchorage, AK"}, {"loc2", "Oslo (O)"}, {"loc4", "Paris (O)"}})
    rig.settings.write_setting("Locations", slot, place);
  EXPECT_EQ(startup_choices(rig.settings), (Lines{"Anchorage, AK", "None", "Oslo (O)", "tuscaloosa, AL"}))
      << "the list stops at the first missing slot";
}

TEST(PrefsRules, StartupListAndPositionBoxes) {
  EXPECT_TRUE(startup_list_enabled(true));
  EXPECT_FALSE(startup_list_enabled(false));
  for (std::string_view style : kWallpaperStyles) EXPECT_EQ(xy_boxes_enabled(style), style == "Choose X,Y:");
}

TEST(PrefsAtOnce, ControlsWriteTheirKeys) {
  struct Case {
    std::function<void(Settings&)> act;
    std::string key, value;
  };
  const std::vector<Case> cases = {
      {[](Settings& s) { auto_warn_chosen(s, true); }, "AutoWarn", "y"},
      {[](Settings& s) { auto_warn_chosen(s, false); }, "AutoWarn", ""},
      {[](Settings& s) { start_minimized_clicked(s, true); }, "StartMinimized", "y"},
      {[](Settings& s) { start_minimized_clicked(s, false); }, "StartMinimized", "n"},
      {[](Settings& s) { write_log_clicked(s, true); }, "writelog", "y"},
      {[](Settings& s) { write_log_clicked(s, false); }, "writelog", ""},
      {[](Settings& s) { speak_temperature_clicked(s, true); }, "soundtemp", "y"},
      {[](Settings& s) { speak_temperature_clicked(s, false); }, "soundtemp", ""},
      {[](Settings& s) { warning_sound_chosen(s, "/home/me/siren.wav"); }, "soundfile", "/home/me/siren.wav"},
      {[](Settings& s) { alarm_sound_chosen(s, "/home/me/bell.wav"); }, "Aaudible", "/home/me/bell.wav"},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.act(rig.settings);
    EXPECT_EQ(rig.get(c.key), c.value) << c.key;
  }
}

TEST(PrefsColours, BoxesStoreNamesOrHashAndRedraw) {
  const std::vector<std::pair<ColourValue, std::string>> cases = {
      {0x000080, "clMaroon"}, {0x800000, "clNavy"}, {0x302010, "#102030"}, {0x0000FE, "#FE0000"}};
  for (const auto& [colour, text] : cases) EXPECT_EQ(icon_box_colour_text(colour), text);

  Rig rig;
  icon_colour_chosen(rig.settings, rig.effects, PrefIcon::HeatIndex, 0x000080);
  icon_colour_chosen(rig.settings, rig.effects, PrefIcon::WindChill, 0x302010);
  EXPECT_EQ(rig.get("Hindexiconcolor"), "clMaroon");
  EXPECT_EQ(rig.get("WindcIconcolor"), "#102030");
  EXPECT_EQ(rig.log.entries, (Lines{"effect: redraw heat index", "effect: redraw wind chill"}));
}

TEST(PrefsColours, TheTemperatureIconTakesTheNamedForm) {
  Rig rig;
  temperature_colour_chosen(rig.settings, rig.effects, 0x302010);
  EXPECT_EQ(rig.get("tempiconcolor"), "$00302010");
  temperature_colour_chosen(rig.settings, rig.effects, 0x000080);
  EXPECT_EQ(rig.get("tempiconcolor"), "clMaroon");
  EXPECT_EQ(rig.logged("effect: redraw"), (Lines{"effect: redraw temperature", "effect: redraw temperature"}));
}

}  // namespace
}  // namespace cirrodex
