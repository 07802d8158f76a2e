// The Preferences dialog offscreen: its face and place, the enabling rules,
// what OK, Cancel and Help do through the real widgets, the controls that
// write at once and the colour boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QScreen>
#include <QTest>

#include "app/prefs_window.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/memory_settings_store.h"

namespace cirrodex {
namespace {

using Lines = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::string>>;

class Effects final : public PrefsEffects {
 public:
  explicit Effects(Lines& out) : out_(out) {}
  void setup_wallpaper_cycle() override { out_.push_back("wallpaper cycle"); }
  void restart_warning_timer() override { out_.push_back("warning timer"); }
  void stop_warning_timer() override { out_.push_back("warning timer off"); }
  void data_source_chosen(const std::string& s) override { out_.push_back("data source " + s); }
  void menu_sounds(bool on) override { out_.push_back(on ? "menu sounds" : "no menu sounds"); }
  void remove_tray_icon(PrefIcon) override { out_.push_back("remove icon"); }
  void process_proxy_info() override { out_.push_back("proxy"); }
  void set_wallpaper_timer(bool on) override { out_.push_back(on ? "wallpaper timer on" : "wallpaper timer off"); }
  void redraw_icon(PrefIcon icon) override {
    out_.push_back(icon == PrefIcon::Temperature ? "redraw temperature"
                   : icon == PrefIcon::HeatIndex ? "redraw heat index"
                                                 : "redraw wind chill");
  }

 private:
  Lines& out_;
};

struct Rig {
  fakes::CallLog log;
  fakes::MemorySettingsStore store;
  fakes::FakeHost host{log};
  Settings settings{store, host, KeyCheck::Strict};
  Lines effects_done, sounds, files_asked;
  Effects effects{effects_done};
  std::optional<ColourValue> colour_answer;
  std::string file_answer;
  int help_opened = 0;
  TfrmPref window{settings, host, effects, hooks()};

  PrefsWindowHooks hooks() {
    PrefsWindowHooks h;
    h.play_sound = [this](std::string_view name) { sounds.emplace_back(name); };
    h.open_help = [this] { ++help_opened; };
    h.choose_file = [this](std::string_view title, std::string_view filter) {
      files_asked.push_back(std::string(title) + " / " + std::string(filter));
      return file_answer;
    };
    h.choose_colour = [this](ColourValue) { return colour_answer; };
    return h;
  }
  void open(const Values& values = {}) {
    for (const auto& [key, value] : values) settings.set(key, value);
    window.show();
    log.clear();
  }
  std::string get(const std::string& key) { return settings.get(key); }
};

QColor base(const QWidget* w) { return w->palette().color(QPalette::Base); }
QColor window_colour(const QWidget* w) { return QApplication::palette(w).color(QPalette::Base); }

void activate(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  box->setCurrentIndex(index);
  emit box->activated(index);
}

TEST(PrefsWindow, FaceTabsAndPlace) {
  Rig rig;
  TfrmPref& w = rig.window;
  w.tabs()->setCurrentIndex(3);
  rig.open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Cirrodex - Preferences"));
  // The narrow face keeps the long texts within the fixed size.
  EXPECT_EQ(QFontInfo(w.warnings_label()->font()).family(), QStringLiteral("Liberation Sans Narrow"));
  EXPECT_EQ(w.size(), QSize(457, 282));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(w.frameGeometry().bottomRight(), screen.bottomRight()) << "the bottom-right corner of the screen";
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

  const QStringList tabs = {"Auto Stats", "Auto Wallpaper", "Auto Warnings", "Tray Icons", "General", "Alarms"};
  ASSERT_EQ(w.tabs()->count(), tabs.size());
  for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(w.tabs()->tabText(i), tabs[i]);
  EXPECT_EQ(w.tabs()->currentIndex(), 0) << "Auto Stats on every show";

  const std::vector<std::pair<QString, const char*>> texts = {
      {w.ok_button()->text(), "&OK"},
      {w.cancel_button()->text(), "&Cancel"},
      {w.wallpaper_box()->text(), "Yes, automatically update my wallpaper with one/both of these images."},
      {w.warnings_label()->text(),
       "Do you want to be automatically notified of Weather Warnings and \nSpecial Weather Statements?  (US only)"},
      {w.warning_sound_button()->text(), "Click here to choose your own Warning sound."},
      {w.temperature_colour_button()->text(), "Click here to change Temperature Icon background color."},
      {w.both_radio()->text(), "Both Icons"},
      {w.wind_chill_box()->text(), "Add Windchill tray icon"},
      {w.sounds_box()->text(), "Use sound effects (menus, windows, buttons)."},
      {w.log_box()->toolTip(), "Creates a log file of all weather stats retrieved"},
      {w.alarm_email()->text(), "Notify me via E-mail"},
      {w.alarm_sound_button()->text(), "Choose Sound"},
  };
  for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, QString::fromLatin1(expected));
  QStringList pauses;
  for (int i = 0; i < w.pause_list()->count(); ++i) pauses << w.pause_list()->itemText(i);
  EXPECT_EQ(pauses, (QStringList{"1 second", "2 seconds", "5 seconds", "10 seconds", "15 seconds", "30 seconds",
                                 "45 seconds", "90 seconds"}));
  EXPECT_EQ(w.data_source_list()->itemText(1), QStringLiteral("2 - Beta"));
  EXPECT_EQ(w.style_list()->itemText(3), QStringLiteral("Choose X,Y:"));

  // Every tab's texts fit the fixed size: nothing is squeezed below its own size.
  for (int i = 0; i < w.tabs()->count(); ++i) {
    w.tabs()->setCurrentIndex(i);
    QWidget* page = w.tabs()->widget(i);
    EXPECT_GE(page->height(), page->minimumSizeHint().height()) << tabs[i].toStdString();
    EXPECT_GE(page->width(), page->minimumSizeHint().width()) << tabs[i].toStdString();
  }
}

TEST(PrefsWindow, ShowsTheSettings) {
  Rig rig;
  rig.settings.write_setting("Locations", "loc0", "Tuscaloosa, AL");
  rig.open({{"AutoUpdate", "n"},
            {"FreqCond", "3600000"},
            {"StartupLoc", "Tuscaloosa, AL"},
            {"PauseTime", "5000"},
            {"Wallpaperloc", "10,20"},
            {"AutoWarn", "y"},
            {"TempIcon", "b"},
            {"WindcIconcolor", "#102030"},
            {"Datasource", "2"},
            {"Metric", "y"},
            {"AlarmType", "email"}});
  TfrmPref& w = rig.window;
  EXPECT_TRUE(w.auto_update_no()->isChecked());
  EXPECT_EQ(w.frequency_box()->value(), 60);
  EXPECT_EQ(w.startup_list()->currentText(), QStringLiteral("Tuscaloosa, AL"));
  EXPECT_EQ(w.startup_list()->count(), 2);
  EXPECT_EQ(w.pause_list()->currentText(), QStringLiteral("5 seconds"));
  EXPECT_EQ(w.style_list()->currentText(), QStringLiteral("Choose X,Y:"));
  EXPECT_EQ(w.x_box()->text(), QStringLiteral("10"));
  EXPECT_EQ(w.y_box()->text(), QStringLiteral("20"));
  EXPECT_TRUE(w.warn_yes()->isChecked());
  EXPECT_FALSE(w.warn_no()->isChecked());
  EXPECT_TRUE(w.both_radio()->isChecked());
  EXPECT_EQ(w.heat_index_colour()->currentText(), QStringLiteral("Maroon"));
  EXPECT_EQ(w.wind_chill_colour()->currentText(), QStringLiteral("#102030"));
  EXPECT_EQ(w.data_source_list()->currentText(), QStringLiteral("2 - Beta"));
  EXPECT_TRUE(w.metric_radio()->isChecked());
  EXPECT_TRUE(w.alarm_email()->isChecked());
  EXPECT_TRUE(rig.log.entries.empty()) << "showing asks nothing";
}

TEST(PrefsWindow, EnablingRules) {
  Rig rig;
  rig.open({{"AutoUpdate", "n"}});
  TfrmPref& w = rig.window;
  EXPECT_FALSE(w.startup_list()->isEnabled());
  EXPECT_EQ(base(w.startup_list()), TfrmPref::silver());
  QTest::mouseClick(w.auto_update_yes(), Qt::LeftButton);
  EXPECT_TRUE(w.startup_list()->isEnabled());
  EXPECT_EQ(base(w.startup_list()), window_colour(w.startup_list()));

  EXPECT_FALSE(w.x_box()->isEnabled()) << "Tile";
  EXPECT_EQ(base(w.y_box()), TfrmPref::silver());
  activate(w.style_list(), QStringLiteral("Choose X,Y:"));
  EXPECT_TRUE(w.x_box()->isEnabled());
  EXPECT_EQ(base(w.y_box()), window_colour(w.y_box()));
  activate(w.style_list(), QStringLiteral("Center"));
  EXPECT_FALSE(w.y_box()->isEnabled());

  // The Choose buttons wait for the image selector.
  EXPECT_FALSE(w.choose_image(1)->isEnabled());
  EXPECT_FALSE(w.choose_image(2)->isEnabled());
  Lines modes;
  w.set_wallpaper_chooser([&](std::string mode) {
    modes.push_back(mode);
    w.set_wallpaper_caption(mode == "w2" ? 2 : 1, "US Radar Image");
  });
  w.tabs()->setCurrentIndex(1);
  QTest::mouseClick(w.choose_image(2), Qt::LeftButton);
  QTest::mouseClick(w.choose_image(1), Qt::LeftButton);
  EXPECT_EQ(modes, (Lines{"w2", "w"}));
  EXPECT_EQ(w.wallpaper_image(2)->text(), QStringLiteral("US Radar Image"));
}

TEST(PrefsWindow, OkStoresTheControlsPlaysAndCloses) {
  Rig rig;
  rig.open({{"AutoWallpaper", "http://pics.test/a.gif"}});
  TfrmPref& w = rig.window;
  w.startup_list()->setEditText(QStringLiteral("Tuscaloosa, AL"));
  w.frequency_box()->setValue(100);
  w.wallpaper_image(1)->setText(QStringLiteral("http://pics.test/b.jpg"));
  w.wallpaper_cycle_box()->setText(QStringLiteral("3"));
  w.warn_yes()->setChecked(true);
  w.warning_cycle_box()->setText(QStringLiteral("2"));
  w.both_radio()->setChecked(true);
  w.alarm_audible()->setChecked(true);
  w.sounds_box()->setChecked(true);
  QTest::mouseClick(w.ok_button(), Qt::LeftButton);

  EXPECT_FALSE(w.isVisible());
  for (const auto& [key, value] : Values{{"AutoUpdate", "y"},
                                         {"StartupLoc", "Tuscaloosa, AL"},
                                         {"FreqCond", "6000000"},
                                         {"AutoWallpaper", "http://pics.test/b.jpg"},
                                         {"AutoWallpaperCap", "http://pics.test/b.jpg"},
                                         {"Wallpaperloc", "0"},
                                         {"WallpaperCycle", "5"},
                                         {"WarningCycle", "5"},
                                         {"TempIcon", "b"},
                                         {"playsounds", "y"},
                                         {"AlarmType", "audible"}})
    EXPECT_EQ(rig.get(key), value) << key;
  EXPECT_EQ(w.warning_cycle_box()->text(), QStringLiteral("5"));
  EXPECT_EQ(rig.sounds, Lines{"sOkay"});
  EXPECT_EQ(rig.effects_done, (Lines{"wallpaper cycle", "warning timer", "data source 1", "menu sounds", "remove icon",
                                     "remove icon", "proxy", "wallpaper timer on"}));
}

TEST(PrefsWindow, ABadWarningCycleKeepsTheDialogOpen) {
  Rig rig;
  rig.open({{"StartupLoc", "Tuscaloosa, AL"}, {"AutoWarn", "y"}});
  rig.window.warning_cycle_box()->setText(QStringLiteral("often"));
  QTest::mouseClick(rig.window.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(rig.window.isVisible());
  EXPECT_EQ(rig.window.tabs()->tabText(rig.window.tabs()->currentIndex()), QStringLiteral("Auto Warnings"));
  EXPECT_EQ(rig.log.with_prefix("message: "), Lines{"message: " + std::string(kBadWarningCycleText)});
  EXPECT_EQ(rig.get("FreqCond"), "1800000");
  EXPECT_EQ(rig.get("Datasource"), "n/a");
  EXPECT_TRUE(rig.sounds.empty());
}

TEST(PrefsWindow, CancelAndHelp) {
  Rig rig;
  rig.open();
  const std::size_t writes = rig.store.writes().size();
  QTest::mouseClick(rig.window.help_button(), Qt::LeftButton);
  EXPECT_EQ(rig.help_opened, 1);
  EXPECT_TRUE(rig.window.isVisible());
  QTest::mouseClick(rig.window.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(rig.window.isVisible());
  EXPECT_EQ(rig.sounds, (Lines{"sMnuC", "sCancel"}));
  EXPECT_EQ(rig.store.writes().size(), writes) << "Cancel writes nothing";
}

TEST(PrefsWindow, ControlsThatWriteAtOnce) {
  Rig rig;
  rig.open({{"AutoWarn", "y"}});
  TfrmPref& w = rig.window;
  w.tabs()->setCurrentIndex(2);
  QTest::mouseClick(w.warn_no(), Qt::LeftButton);
  EXPECT_EQ(rig.get("AutoWarn"), "");
  EXPECT_FALSE(w.warn_yes()->isChecked()) << "the pair";
  QTest::mouseClick(w.warn_yes(), Qt::LeftButton);
  EXPECT_EQ(rig.get("AutoWarn"), "y");
  EXPECT_FALSE(w.warn_no()->isChecked());

  rig.file_answer = "/home/me/siren.wav";
  QTest::mouseClick(w.warning_sound_button(), Qt::LeftButton);
  EXPECT_EQ(rig.get("soundfile"), "/home/me/siren.wav");
  rig.file_answer = "";
  w.tabs()->setCurrentIndex(5);
  QTest::mouseClick(w.alarm_sound_button(), Qt::LeftButton);
  EXPECT_EQ(rig.get("Aaudible"), "n/a") << "a cancelled dialog writes nothing";
  EXPECT_EQ(rig.files_asked, (Lines{"Choose Sound File for Warnings / WAV files|*.wav|All files|*.*",
                                    "Choose WAV File / Wav Files|*.wav|All files|*.*"}));

  w.tabs()->setCurrentIndex(4);
  for (QCheckBox* box : {w.minimized_box(), w.log_box(), w.speak_box()}) box->click();
  EXPECT_EQ(rig.get("StartMinimized"), "y");
  EXPECT_EQ(rig.get("writelog"), "y");
  EXPECT_EQ(rig.get("soundtemp"), "y");
  w.minimized_box()->click();
  EXPECT_EQ(rig.get("StartMinimized"), "n");
  w.sounds_box()->click();
  EXPECT_EQ(rig.get("playsounds"), "n/a") << "sound effects wait for OK";

  activate(w.data_source_list(), QStringLiteral("2 - Beta"));
  EXPECT_EQ(rig.log.with_prefix("message: "), Lines{"message: " + std::string(kDataSourceNotice)});
  EXPECT_EQ(rig.get("Datasource"), "n/a");
}

TEST(PrefsWindow, ColourBoxesAndTheTemperatureColour) {
  Rig rig;
  rig.open();
  TfrmPref& w = rig.window;
  activate(w.heat_index_colour(), QStringLiteral("Maroon"));
  EXPECT_EQ(rig.get("Hindexiconcolor"), "clMaroon");
  rig.colour_answer = 0x302010;  // red 16, green 32, blue 48
  activate(w.wind_chill_colour(), QStringLiteral("Custom..."));
  EXPECT_EQ(rig.get("WindcIconcolor"), "#102030");
  EXPECT_EQ(w.wind_chill_colour()->currentText(), QStringLiteral("#102030"));
  rig.colour_answer = 0x00FF01;
  activate(w.wind_chill_colour(), QStringLiteral("Custom..."));
  EXPECT_EQ(rig.get("WindcIconcolor"), "#01FF00");
  EXPECT_EQ(w.wind_chill_colour()->count(), 18) << "the sixteen colours, the user's own and Custom...";
  rig.colour_answer.reset();
  activate(w.heat_index_colour(), QStringLiteral("Custom..."));
  EXPECT_EQ(w.heat_index_colour()->currentText(), QStringLiteral("Maroon")) << "a cancelled dialog keeps the colour";
  EXPECT_EQ(rig.get("Hindexiconcolor"), "clMaroon");

  rig.host.queue_answer(MessageAnswer::No);
  QTest::mouseClick(w.temperature_colour_button(), Qt::LeftButton);
  EXPECT_EQ(rig.get("tempiconcolor"), "n/a");
  rig.colour_answer = 0x302010;
  QTest::mouseClick(w.temperature_colour_button(), Qt::LeftButton);
  EXPECT_EQ(rig.get("tempiconcolor"), "$00302010");
  EXPECT_EQ(rig.log.with_prefix("message: "), (Lines{"message: " + std::string(kTemperatureColourQuestion),
                                                     "message: " + std::string(kTemperatureColourQuestion)}));
  EXPECT_EQ(rig.effects_done,
            (Lines{"redraw heat index", "redraw wind chill", "redraw wind chill", "redraw temperature"}));
}

TEST(PrefsWindow, FileFilters) {
  EXPECT_EQ(qt_file_filter("WAV files|*.wav|All files|*.*"), QStringLiteral("WAV files (*.wav);;All files (*)"));
}

// Pictures of every tab for the eye (CIRRODEX_SCREENSHOTS names the folder).
TEST(PrefsWindow, Screenshots) {
  const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "CIRRODEX_SCREENSHOTS not set";
  Rig rig;
  rig.settings.write_setting("Locations", "loc0", "Tuscaloosa, AL");
  rig.open({{"StartupLoc", "Tuscaloosa, AL"}, {"PauseTime", "5000"}, {"Wallpaperloc", "120,45"}});
  for (int i = 0; i < rig.window.tabs()->count(); ++i) {
    rig.window.tabs()->setCurrentIndex(i);
    const QString name = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("prefs-%1.png").arg(i + 1));
    EXPECT_TRUE(rig.window.grab().save(name)) << name.toStdString();
  }
}

}  // namespace
}  // namespace cirrodex
