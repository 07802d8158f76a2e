#pragma once
// TfrmPref: the General Preferences. The values, what OK stores and what the
// controls that write at once write live in prefs/; this window shows them,
// keeps the enabled states and opens the file, colour and image choosers.
// What OK changes in the running program comes in as PrefsEffects.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/settings.h"
#include "prefs/preferences.h"

class QShowEvent;

namespace cirrodex {

struct PrefsWindowHooks {
  std::function<void(std::string_view name)> play_sound;
  std::function<void()> open_help;
  // The open dialog of a sound file (title, filter "Name|*.wav|..."): the
  // chosen path, or empty. Left empty: Qt's file dialog.
  std::function<std::string(std::string_view title, std::string_view filter)> choose_file;
  // The colour dialog from an initial colour: the chosen one, or nothing.
  // Left empty: Qt's colour dialog.
  std::function<std::optional<ColourValue>(ColourValue initial)> choose_colour;
};

class TfrmPref final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 457;
  static constexpr int kHeight = 282;

  TfrmPref(Settings& settings, Host& host, PrefsEffects& effects, PrefsWindowHooks hooks, QWidget* parent = nullptr);

  // The image selector in wallpaper-pick mode "w" or "w2"; the two Choose
  // buttons stay disabled until it is given.
  void set_wallpaper_chooser(std::function<void(std::string mode)> choose);
  // What the image selector puts into image box 1 or 2 after a pick.
  void set_wallpaper_caption(int image, const std::string& caption);

  // Showing the window: the first tab and the values from the settings.
  void FormShow();
  PrefsForm form() const;

  void btnOkayClick();
  void btnCancelClick();
  void btnHelpClick();

  static QColor silver() { return QColor(192, 192, 192); }

  QTabWidget* tabs() const { return tabs_; }
  QRadioButton* auto_update_yes() const { return radioYes_; }
  QRadioButton* auto_update_no() const { return radioNo_; }
  QSpinBox* frequency_box() const { return spinFreq_; }
  QComboBox* startup_list() const { return cboStartup_; }
  QComboBox* pause_list() const { return cboPause_; }
  QCheckBox* wallpaper_box() const { return ckWallpaper_; }
  QLineEdit* wallpaper_image(int image) const { return image == 2 ? txtWall2_ : txtWall1_; }
  QPushButton* choose_image(int image) const { return image == 2 ? btnChoose2_ : btnChoose1_; }
  QComboBox* style_list() const { return cboStyle_; }
  QLineEdit* x_box() const { return txtX_; }
  QLineEdit* y_box() const { return txtY_; }
  QLineEdit* wallpaper_cycle_box() const { return txtWallCycle_; }
  QLabel* warnings_label() const { return lblWarn_; }
  QCheckBox* warn_yes() const { return ckWarnYes_; }
  QCheckBox* warn_no() const { return ckWarnNo_; }
  QLineEdit* warning_cycle_box() const { return txtWarnCycle_; }
  QPushButton* warning_sound_button() const { return btnWarnSound_; }
  QRadioButton* temperature_radio() const { return radioTemp_; }
  QRadioButton* weather_radio() const { return radioWeather_; }
  QRadioButton* both_radio() const { return radioBoth_; }
  QPushButton* temperature_colour_button() const { return btnTempColour_; }
  QCheckBox* heat_index_box() const { return ckHeat_; }
  QComboBox* heat_index_colour() const { return cboHeatColour_; }
  QCheckBox* wind_chill_box() const { return ckWind_; }
  QComboBox* wind_chill_colour() const { return cboWindColour_; }
  QCheckBox* minimized_box() const { return ckMinimized_; }
  QComboBox* data_source_list() const { return cboData_; }
  QRadioButton* english_radio() const { return radioEnglish_; }
  QRadioButton* metric_radio() const { return radioMetric_; }
  QCheckBox* log_box() const { return ckLog_; }
  QCheckBox* sounds_box() const { return ckSounds_; }
  QCheckBox* speak_box() const { return ckSpeak_; }
  QComboBox* compare_list() const { return cboCompare_; }
  QLineEdit* alarm_temperature_box() const { return txtAlarmTemp_; }
  QRadioButton* alarm_none() const { return radioAlarmNone_; }
  QRadioButton* alarm_email() const { return radioAlarmMail_; }
  QRadioButton* alarm_audible() const { return radioAlarmSound_; }
  QPushButton* alarm_sound_button() const { return btnAlarmSound_; }
  QLineEdit* send_to_box() const { return txtSendTo_; }
  QLineEdit* smtp_host_box() const { return txtHost_; }
  QLineEdit* your_address_box() const { return txtFrom_; }
  QPushButton* ok_button() const { return btnOkay_; }
  QPushButton* cancel_button() const { return btnCancel_; }
  QPushButton* help_button() const { return btnHelp_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* auto_stats_page();
  QWidget* wallpaper_page();
  QWidget* warnings_page();
  QWidget* tray_page();
  QWidget* general_page();
  QWidget* alarms_page();
  void show_form(const PrefsForm& f);
  void set_enabled_colour(QWidget* control, bool enabled);
  void auto_update_clicked();
  void style_changed();
  void colour_box_activated(QComboBox* box, PrefIcon icon);
  void temperature_colour_clicked();
  std::string choose_file(std::string_view title, std::string_view filter);
  std::optional<ColourValue> choose_colour(ColourValue initial);
  void play(std::string_view name) const;

  Settings& settings_;
  Host& host_;
  PrefsEffects& effects_;
  PrefsWindowHooks hooks_;
  std::function<void(std::string)> choose_wallpaper_;
  // The lists the last show filled (the startup list is refilled each time).
  PrefsForm shown_;

  QTabWidget* tabs_;
  QRadioButton* radioYes_;
  QRadioButton* radioNo_;
  QSpinBox* spinFreq_;
  QComboBox* cboStartup_;
  QComboBox* cboPause_;
  QCheckBox* ckWallpaper_;
  QLineEdit* txtWall1_;
  QLineEdit* txtWall2_;
  QPushButton* btnChoose1_;
  QPushButton* btnChoose2_;
  QComboBox* cboStyle_;
  QLineEdit* txtX_;
  QLineEdit* txtY_;
  QLineEdit* txtWallCycle_;
  QLabel* lblWarn_;
  QCheckBox* ckWarnYes_;
  QCheckBox* ckWarnNo_;
  QButtonGroup* warnPair_;
  QLineEdit* txtWarnCycle_;
  QPushButton* btnWarnSound_;
  QRadioButton* radioTemp_;
  QRadioButton* radioWeather_;
  QRadioButton* radioBoth_;
  QPushButton* btnTempColour_;
  QCheckBox* ckHeat_;
  QComboBox* cboHeatColour_;
  QCheckBox* ckWind_;
  QComboBox* cboWindColour_;
  QCheckBox* ckMinimized_;
  QComboBox* cboData_;
  QRadioButton* radioEnglish_;
  QRadioButton* radioMetric_;
  QCheckBox* ckLog_;
  QCheckBox* ckSounds_;
  QCheckBox* ckSpeak_;
  QComboBox* cboCompare_;
  QLineEdit* txtAlarmTemp_;
  QRadioButton* radioAlarmNone_;
  QRadioButton* radioAlarmMail_;
  QRadioButton* radioAlarmSound_;
  QPushButton* btnAlarmSound_;
  QLineEdit* txtSendTo_;
  QLineEdit* txtHost_;
  QLineEdit* txtFrom_;
  QPushButton* btnOkay_;
  QPushButton* btnCancel_;
  QPushButton* btnHelp_;
};

// "Name|*.wav|All files|*.*" as Qt's "Name (*.wav);;All files (*)".
QString qt_file_filter(std::string_view filter);

}  // namespace cirrodex
