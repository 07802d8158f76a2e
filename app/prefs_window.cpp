#include "app/prefs_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>

#include "app/latin1_text.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

std::string to_latin1(const QString& text) { return text.toLatin1().toStdString(); }

constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// The dialog has a fixed size and long texts: a narrow sans serif at the
// small size of dialog texts, the face the skins use for MS Sans Serif.
QFont narrow_dialog_font(const QFont& base) {
  QFont f = base;
  f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"), base.family()});
  f.setPixelSize(12);
  return f;
}

QLabel* text_label(std::string_view text, bool wrap = false) {
  // A line break of the text is CR LF; the label breaks on LF alone.
  auto* label = new QLabel(latin1(text::replace_all(text, "\r\n", "\n")));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  return label;
}

QLineEdit* short_box(int characters) {
  auto* box = new QLineEdit;
  box->setMaxLength(characters);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 14);
  return box;
}

QVBoxLayout* page_layout(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(8, 6, 8, 4);
  v->setSpacing(4);
  return v;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* h = new QHBoxLayout;
  h->setSpacing(4);
  for (QWidget* w : widgets) h->addWidget(w);
  if (stretch) h->addStretch(1);
  return h;
}

// The standard colours of the colour boxes, then "Custom...". Their values
// are the colour notation's own ("cl" and the name).
constexpr auto kBoxColours =
    std::to_array<const char*>({"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
                                "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"});
constexpr int kCustomRole = Qt::UserRole + 1;

QColor qcolor(ColourValue value) {
  const Rgb rgb = colour_rgb(value);
  return QColor(rgb.r, rgb.g, rgb.b);
}

QIcon swatch(ColourValue value) {
  QPixmap pixmap(12, 12);
  pixmap.fill(qcolor(value));
  return QIcon(pixmap);
}

QComboBox* colour_box() {
  auto* box = new QComboBox;
  for (const char* name : kBoxColours) {
    const ColourValue value = colour_from_text(std::string("cl") + name, false).value_or(0);
    box->addItem(swatch(value), QString::fromLatin1(name), value);
  }
  box->addItem(QStringLiteral("Custom..."));
  box->setItemData(box->count() - 1, true, kCustomRole);
  return box;
}

// Selects the colour in a box, adding it before "Custom..." when it is not
// one of the standard ones.
void select_colour(QComboBox* box, ColourValue value) {
  int index = box->findData(value);
  if (index < 0) {
    // One place for a colour of the user's own, just before "Custom...".
    index = static_cast<int>(kBoxColours.size());
    if (box->count() > index + 1) box->removeItem(index);
    box->insertItem(index, swatch(value), latin1(icon_box_colour_text(value)), value);
  }
  box->setCurrentIndex(index);
}

ColourValue box_colour(const QComboBox* box, ColourValue fallback) {
  bool ok = false;
  const uint value = box->currentData().toUInt(&ok);
  return ok ? static_cast<ColourValue>(value) : fallback;
}

}  // namespace

QString qt_file_filter(std::string_view filter) {
  QStringList parts = latin1(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

TfrmPref::TfrmPref(Settings& settings, Host& host, PrefsEffects& effects, PrefsWindowHooks hooks, QWidget* parent)
    : QDialog(parent, kFixedDialog), settings_(settings), host_(host), effects_(effects), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("frmPref"));
  setWindowTitle(QStringLiteral("Cirrodex - Preferences"));
  setFont(narrow_dialog_font(font()));
  setFixedSize(kWidth, kHeight);

  tabs_ = new QTabWidget(this);
  tabs_->addTab(auto_stats_page(), QStringLiteral("Auto Stats"));
  tabs_->addTab(wallpaper_page(), QStringLiteral("Auto Wallpaper"));
  tabs_->addTab(warnings_page(), QStringLiteral("Auto Warnings"));
  tabs_->addTab(tray_page(), QStringLiteral("Tray Icons"));
  tabs_->addTab(general_page(), QStringLiteral("General"));
  tabs_->addTab(alarms_page(), QStringLiteral("Alarms"));

  btnOkay_ = new QPushButton(QStringLiteral("&OK"), this);
  btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  btnHelp_ = new QPushButton(QStringLiteral("&Help"), this);
  btnOkay_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnOkay_, btnCancel_, btnHelp_}) {
    b->setFixedSize(75, 24);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(5);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);

  connect(btnOkay_, &QPushButton::clicked, this, &TfrmPref::btnOkayClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmPref::btnCancelClick);
  connect(btnHelp_, &QPushButton::clicked, this, &TfrmPref::btnHelpClick);
}

QWidget* TfrmPref::auto_stats_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  radioYes_ = new QRadioButton(QStringLiteral("Yes"));
  radioNo_ = new QRadioButton(QStringLiteral("No"));
  v->addLayout(row({text_label("Do you want the weather conditions automatically updated?"), radioYes_, radioNo_}));
  spinFreq_ = new QSpinBox;
  spinFreq_->setRange(30, static_cast<int>(kMaxFrequencyMinutes));
  spinFreq_->setSingleStep(10);
  spinFreq_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  spinFreq_->setFixedWidth(64);
  v->addLayout(row({text_label("Frequency of update:  every"), spinFreq_, text_label("minutes. (Minimum 30)")}));
  cboStartup_ = new QComboBox;
  cboStartup_->setEditable(true);
  cboStartup_->setInsertPolicy(QComboBox::NoInsert);
  cboStartup_->setMinimumWidth(220);
  v->addLayout(row({text_label("Start-up Location:"), cboStartup_}));
  v->addWidget(
      text_label("Select the initial location you would like Cirrodex to retrieve the weather conditions.", true));
  cboPause_ = new QComboBox;
  for (std::string_view choice : kPauseChoices) cboPause_->addItem(latin1(choice));
  v->addLayout(row({text_label("Seconds to pause before Cirrodex Gets Stats:"), cboPause_}));
  v->addStretch(1);
  connect(radioYes_, &QRadioButton::clicked, this, &TfrmPref::auto_update_clicked);
  connect(radioNo_, &QRadioButton::clicked, this, &TfrmPref::auto_update_clicked);
  return page;
}

QWidget* TfrmPref::wallpaper_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  ckWallpaper_ = new QCheckBox(QStringLiteral("Yes, automatically update my wallpaper with one/both of these images."));
  v->addWidget(ckWallpaper_);
  auto* images = new QGridLayout;
  images->setHorizontalSpacing(4);
  images->setVerticalSpacing(3);
  txtWall1_ = new QLineEdit(latin1(kNoneChoice));
  txtWall2_ = new QLineEdit(latin1(kNoneChoice));
  btnChoose1_ = new QPushButton(QStringLiteral("Choose"));
  btnChoose2_ = new QPushButton(QStringLiteral("Choose"));
  for (QPushButton* b : {btnChoose1_, btnChoose2_}) {
    b->setFixedSize(60, 22);
    b->setEnabled(false);  // until the image selector is given
  }
  images->addWidget(text_label("Wallpaper Image #1:"), 0, 0);
  images->addWidget(txtWall1_, 0, 1);
  images->addWidget(btnChoose1_, 0, 2);
  images->addWidget(text_label("Wallpaper Image #2:"), 1, 0);
  images->addWidget(txtWall2_, 1, 1);
  images->addWidget(btnChoose2_, 1, 2);
  v->addLayout(images);
  cboStyle_ = new QComboBox;
  for (std::string_view style : kWallpaperStyles) cboStyle_->addItem(latin1(style));
  txtX_ = short_box(5);
  txtY_ = short_box(5);
  v->addLayout(
      row({text_label("Wallpaper style:"), cboStyle_, text_label("X pos:"), txtX_, text_label("Y pos:"), txtY_}));
  txtWallCycle_ = short_box(5);
  txtWallCycle_->setText(QStringLiteral("30"));
  v->addLayout(row({text_label("Update Wallpaper every"), txtWallCycle_, text_label("minutes.  (Minimum is 5).")}));
  v->addStretch(1);
  connect(cboStyle_, &QComboBox::activated, this, &TfrmPref::style_changed);
  connect(btnChoose1_, &QPushButton::clicked, this, [this] {
    if (choose_wallpaper_) choose_wallpaper_("w");
  });
  connect(btnChoose2_, &QPushButton::clicked, this, [this] {
    if (choose_wallpaper_) choose_wallpaper_("w2");
  });
  return page;
}

QWidget* TfrmPref::warnings_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  lblWarn_ = text_label(
      "Do you want to be automatically notified of Weather Warnings and \r\nSpecial Weather Statements?  (US only)");
  v->addWidget(lblWarn_);
  ckWarnYes_ = new QCheckBox(QStringLiteral("Yes"));
  ckWarnNo_ = new QCheckBox(QStringLiteral("No"));
  // The two boxes act as a pair: checking one clears the other.
  warnPair_ = new QButtonGroup(page);
  warnPair_->setExclusive(true);
  warnPair_->addButton(ckWarnYes_);
  warnPair_->addButton(ckWarnNo_);
  v->addLayout(row({ckWarnYes_, ckWarnNo_}));
  txtWarnCycle_ = short_box(5);
  v->addLayout(row({text_label("If YES, check every "), txtWarnCycle_, text_label("minutes.")}));
  v->addSpacing(8);
  btnWarnSound_ = new QPushButton(QStringLiteral("Click here to choose your own Warning sound."));
  v->addLayout(row({btnWarnSound_}));
  v->addStretch(1);
  connect(ckWarnYes_, &QCheckBox::clicked, this, [this] { auto_warn_chosen(settings_, true); });
  connect(ckWarnNo_, &QCheckBox::clicked, this, [this] { auto_warn_chosen(settings_, false); });
  connect(btnWarnSound_, &QPushButton::clicked, this, [this] {
    const std::string path = choose_file(kWarningSoundTitle, kWarningSoundFilter);
    if (!path.empty()) warning_sound_chosen(settings_, path);
  });
  return page;
}

QWidget* TfrmPref::tray_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  v->addWidget(text_label(
      "Would you prefer the Temperature as the tray icon, or Weather as the icon, or both in your system tray?", true));
  radioTemp_ = new QRadioButton(QStringLiteral("Temperature"));
  radioWeather_ = new QRadioButton(QStringLiteral("Weather"));
  radioBoth_ = new QRadioButton(QStringLiteral("Both Icons"));
  v->addLayout(row({radioTemp_, radioWeather_, radioBoth_}));
  btnTempColour_ = new QPushButton(QStringLiteral("Click here to change Temperature Icon background color."));
  v->addLayout(row({btnTempColour_}));
  v->addSpacing(4);
  auto* icons = new QGridLayout;
  icons->setHorizontalSpacing(6);
  icons->setVerticalSpacing(3);
  ckHeat_ = new QCheckBox(QStringLiteral("Add Heat Index tray icon"));
  ckWind_ = new QCheckBox(QStringLiteral("Add Windchill tray icon"));
  cboHeatColour_ = colour_box();
  cboWindColour_ = colour_box();
  select_colour(cboHeatColour_, kHeatIndexBoxDefault);
  select_colour(cboWindColour_, kWindChillBoxDefault);
  icons->addWidget(ckHeat_, 0, 0);
  icons->addWidget(text_label("Choose background color: "), 0, 1);
  icons->addWidget(cboHeatColour_, 0, 2);
  icons->addWidget(ckWind_, 1, 0);
  icons->addWidget(text_label("Choose background color: "), 1, 1);
  icons->addWidget(cboWindColour_, 1, 2);
  icons->setColumnStretch(3, 1);
  v->addLayout(icons);
  v->addStretch(1);
  connect(btnTempColour_, &QPushButton::clicked, this, &TfrmPref::temperature_colour_clicked);
  connect(cboHeatColour_, &QComboBox::activated, this,
          [this] { colour_box_activated(cboHeatColour_, PrefIcon::HeatIndex); });
  connect(cboWindColour_, &QComboBox::activated, this,
          [this] { colour_box_activated(cboWindColour_, PrefIcon::WindChill); });
  return page;
}

QWidget* TfrmPref::general_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  ckMinimized_ = new QCheckBox(QStringLiteral("Minimize on Start-up"));
  v->addWidget(ckMinimized_);
  cboData_ = new QComboBox;
  for (std::string_view source : kDataSources) cboData_->addItem(latin1(source));
  v->addLayout(row({text_label("Data source option:"), cboData_}));
  v->addWidget(
      text_label("The Original datasource option polls data from the regular server.  The Beta datasource, is "
                 "often faster, but may not include sunrise/moonrise times.",
                 true));
  auto* metric = new QGroupBox(QStringLiteral(" Metric Setting "));
  radioEnglish_ = new QRadioButton(QStringLiteral("Use English"));
  radioMetric_ = new QRadioButton(QStringLiteral("Use Metric"));
  auto* m = new QHBoxLayout(metric);
  m->setContentsMargins(6, 2, 6, 2);
  m->addWidget(text_label("For temperatures, etc."));
  m->addWidget(radioEnglish_);
  m->addWidget(radioMetric_);
  m->addStretch(1);
  v->addWidget(metric);
  ckLog_ = new QCheckBox(QStringLiteral("Create Log File?"));
  ckLog_->setToolTip(QStringLiteral("Creates a log file of all weather stats retrieved"));
  ckSounds_ = new QCheckBox(QStringLiteral("Use sound effects (menus, windows, buttons)."));
  ckSpeak_ = new QCheckBox(QStringLiteral("Would you like the temperature announced audibly?"));
  v->addWidget(ckLog_);
  v->addWidget(ckSounds_);
  v->addWidget(ckSpeak_);
  v->addStretch(1);
  connect(ckMinimized_, &QCheckBox::clicked, this, [this](bool on) { start_minimized_clicked(settings_, on); });
  connect(ckLog_, &QCheckBox::clicked, this, [this](bool on) { write_log_clicked(settings_, on); });
  connect(ckSpeak_, &QCheckBox::clicked, this, [this](bool on) { speak_temperature_clicked(settings_, on); });
  connect(cboData_, &QComboBox::activated, this,
          [this] { host_.message_box(std::string(kDataSourceNotice), MessageKind::Information, MessageButtons::Ok); });
  return page;
}

QWidget* TfrmPref::alarms_page() {
  auto* page = new QWidget;
  QVBoxLayout* v = page_layout(page);
  cboCompare_ = new QComboBox;
  for (std::string_view compare : kAlarmCompares) cboCompare_->addItem(latin1(compare));
  txtAlarmTemp_ = short_box(3);
  v->addLayout(row({text_label("Notify me when the Temperature"), cboCompare_, txtAlarmTemp_, text_label("degrees.")}));

  auto* type = new QGroupBox(QStringLiteral("  Alarm Type  "));
  radioAlarmNone_ = new QRadioButton(QStringLiteral("None"));
  radioAlarmMail_ = new QRadioButton(QStringLiteral("Notify me via E-mail"));
  radioAlarmSound_ = new QRadioButton(QStringLiteral("Audible Alarm"));
  btnAlarmSound_ = new QPushButton(QStringLiteral("Choose Sound"));
  auto* t = new QVBoxLayout(type);
  t->setContentsMargins(6, 2, 6, 4);
  t->setSpacing(2);
  t->addWidget(radioAlarmNone_);
  t->addWidget(radioAlarmMail_);
  t->addWidget(radioAlarmSound_);
  t->addWidget(btnAlarmSound_);
  t->addStretch(1);

  auto* mail = new QGroupBox(QStringLiteral("  E-mail Properties  "));
  txtSendTo_ = new QLineEdit;
  txtHost_ = new QLineEdit(latin1(kSmtpHostPlaceholder));
  txtFrom_ = new QLineEdit;
  auto* e = new QVBoxLayout(mail);
  e->setContentsMargins(6, 2, 6, 4);
  e->setSpacing(1);
  for (const auto& [caption, box] : {std::pair<const char*, QLineEdit*>{"Send-To e-mail address:", txtSendTo_},
                                     {"Your SMTP host name:", txtHost_},
                                     {"Your e-mail address:", txtFrom_}}) {
    e->addWidget(text_label(caption));
    e->addWidget(box);
  }
  auto* groups = new QHBoxLayout;
  groups->setSpacing(6);
  groups->addWidget(type, 2);
  groups->addWidget(mail, 3);
  v->addLayout(groups, 1);
  connect(btnAlarmSound_, &QPushButton::clicked, this, [this] {
    const std::string path = choose_file(kAlarmSoundTitle, kAlarmSoundFilter);
    if (!path.empty()) alarm_sound_chosen(settings_, path);
  });
  return page;
}

void TfrmPref::set_wallpaper_chooser(std::function<void(std::string mode)> choose) {
  choose_wallpaper_ = std::move(choose);
  btnChoose1_->setEnabled(static_cast<bool>(choose_wallpaper_));
  btnChoose2_->setEnabled(static_cast<bool>(choose_wallpaper_));
}

void TfrmPref::set_wallpaper_caption(int image, const std::string& caption) {
  wallpaper_image(image)->setText(latin1(caption));
}

void TfrmPref::play(std::string_view name) const {
  if (hooks_.play_sound) hooks_.play_sound(name);
}

void TfrmPref::set_enabled_colour(QWidget* control, bool enabled) {
  control->setEnabled(enabled);
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, enabled ? QApplication::palette(control).color(QPalette::Base) : silver());
  control->setPalette(palette);
}

void TfrmPref::auto_update_clicked() { set_enabled_colour(cboStartup_, startup_list_enabled(radioYes_->isChecked())); }

void TfrmPref::style_changed() {
  const bool enabled = xy_boxes_enabled(to_latin1(cboStyle_->currentText()));
  set_enabled_colour(txtX_, enabled);
  set_enabled_colour(txtY_, enabled);
}

PrefsForm TfrmPref::form() const {
  PrefsForm f;
  f.auto_update = radioYes_->isChecked();
  f.frequency = to_latin1(spinFreq_->text());
  f.startup_list = shown_.startup_list;
  f.startup_location = to_latin1(cboStartup_->currentText());
  f.pause_choice = cboPause_->currentIndex();
  f.yes_wallpaper = ckWallpaper_->isChecked();
  f.wallpaper1 = to_latin1(txtWall1_->text());
  f.wallpaper2 = to_latin1(txtWall2_->text());
  f.wallpaper_style = to_latin1(cboStyle_->currentText());
  f.x_pos = to_latin1(txtX_->text());
  f.y_pos = to_latin1(txtY_->text());
  f.wallpaper_cycle = to_latin1(txtWallCycle_->text());
  f.auto_warn = ckWarnYes_->isChecked();
  f.warning_cycle = to_latin1(txtWarnCycle_->text());
  f.tray_icon = radioTemp_->isChecked()   ? TrayIconChoice::Temperature
                : radioBoth_->isChecked() ? TrayIconChoice::Both
                                          : TrayIconChoice::Weather;
  f.heat_index_icon = ckHeat_->isChecked();
  f.wind_chill_icon = ckWind_->isChecked();
  f.heat_index_colour = box_colour(cboHeatColour_, kHeatIndexBoxDefault);
  f.wind_chill_colour = box_colour(cboWindColour_, kWindChillBoxDefault);
  f.start_minimized = ckMinimized_->isChecked();
  f.data_source = to_latin1(cboData_->currentText());
  f.metric = radioMetric_->isChecked();
  f.write_log = ckLog_->isChecked();
  f.play_sounds = ckSounds_->isChecked();
  f.speak_temperature = ckSpeak_->isChecked();
  f.alarm_compare = to_latin1(cboCompare_->currentText());
  f.alarm_temperature = to_latin1(txtAlarmTemp_->text());
  f.alarm = radioAlarmMail_->isChecked()    ? AlarmChoice::Email
            : radioAlarmSound_->isChecked() ? AlarmChoice::Audible
                                            : AlarmChoice::None;
  f.send_to = to_latin1(txtSendTo_->text());
  f.smtp_host = to_latin1(txtHost_->text());
  f.your_address = to_latin1(txtFrom_->text());
  return f;
}

void TfrmPref::show_form(const PrefsForm& f) {
  shown_ = f;
  (f.auto_update ? radioYes_ : radioNo_)->setChecked(true);
  auto_update_clicked();
  spinFreq_->setValue(static_cast<int>(text::to_integer(f.frequency).value_or(30)));
  cboStartup_->clear();
  for (const std::string& choice : f.startup_list) cboStartup_->addItem(latin1(choice));
  cboStartup_->setCurrentIndex(-1);
  cboStartup_->setEditText(latin1(f.startup_location));
  cboPause_->setCurrentIndex(f.pause_choice);

  ckWallpaper_->setChecked(f.yes_wallpaper);
  txtWall1_->setText(latin1(f.wallpaper1));
  txtWall2_->setText(latin1(f.wallpaper2));
  cboStyle_->setCurrentText(latin1(f.wallpaper_style));
  style_changed();
  txtX_->setText(latin1(f.x_pos));
  txtY_->setText(latin1(f.y_pos));
  txtWallCycle_->setText(latin1(f.wallpaper_cycle));

  (f.auto_warn ? ckWarnYes_ : ckWarnNo_)->setChecked(true);
  txtWarnCycle_->setText(latin1(f.warning_cycle));

  switch (f.tray_icon) {
    case TrayIconChoice::Temperature:
      radioTemp_->setChecked(true);
      break;
    case TrayIconChoice::Both:
      radioBoth_->setChecked(true);
      break;
    case TrayIconChoice::Weather:
      radioWeather_->setChecked(true);
      break;
  }
  ckHeat_->setChecked(f.heat_index_icon);
  ckWind_->setChecked(f.wind_chill_icon);
  select_colour(cboHeatColour_, f.heat_index_colour);
  select_colour(cboWindColour_, f.wind_chill_colour);

  ckMinimized_->setChecked(f.start_minimized);
  cboData_->setCurrentText(latin1(f.data_source));
  (f.metric ? radioMetric_ : radioEnglish_)->setChecked(true);
  ckLog_->setChecked(f.write_log);
  ckSounds_->setChecked(f.play_sounds);
  ckSpeak_->setChecked(f.speak_temperature);

  cboCompare_->setCurrentText(latin1(f.alarm_compare));
  txtAlarmTemp_->setText(latin1(f.alarm_temperature));
  switch (f.alarm) {
    case AlarmChoice::Email:
      radioAlarmMail_->setChecked(true);
      break;
    case AlarmChoice::Audible:
      radioAlarmSound_->setChecked(true);
      break;
    case AlarmChoice::None:
      radioAlarmNone_->setChecked(true);
      break;
  }
  txtSendTo_->setText(latin1(f.send_to));
  txtHost_->setText(latin1(f.smtp_host));
  txtFrom_->setText(latin1(f.your_address));
}

void TfrmPref::FormShow() {
  tabs_->setCurrentIndex(0);
  PrefsForm f = form();
  load_prefs(settings_, f);
  show_form(f);
}

void TfrmPref::btnOkayClick() {
  PrefsForm f = form();
  const PrefsResult result = apply_prefs(f, settings_, host_, effects_);
  // The boxes show the minimums that were stored.
  spinFreq_->setValue(static_cast<int>(text::to_integer(f.frequency).value_or(spinFreq_->value())));
  txtWarnCycle_->setText(latin1(f.warning_cycle));
  if (result == PrefsResult::KeepOpen) {
    // The box that stopped it, ready to be corrected.
    tabs_->setCurrentWidget(txtWarnCycle_->parentWidget());
    txtWarnCycle_->setFocus();
    txtWarnCycle_->selectAll();
    return;
  }
  play("sOkay");
  accept();
}

void TfrmPref::btnCancelClick() {
  play("sCancel");
  reject();
}

void TfrmPref::btnHelpClick() {
  play("sMnuC");
  if (hooks_.open_help) hooks_.open_help();
}

void TfrmPref::colour_box_activated(QComboBox* box, PrefIcon icon) {
  const ColourValue fallback = icon == PrefIcon::HeatIndex ? kHeatIndexBoxDefault : kWindChillBoxDefault;
  const ColourValue previous = icon == PrefIcon::HeatIndex ? shown_.heat_index_colour : shown_.wind_chill_colour;
  if (box->currentData(kCustomRole).toBool()) {
    const std::optional<ColourValue> chosen = choose_colour(previous);
    if (!chosen) {
      select_colour(box, previous);
      return;
    }
    select_colour(box, *chosen);
  }
  const ColourValue colour = box_colour(box, fallback);
  (icon == PrefIcon::HeatIndex ? shown_.heat_index_colour : shown_.wind_chill_colour) = colour;
  icon_colour_chosen(settings_, effects_, icon, colour);
}

void TfrmPref::temperature_colour_clicked() {
  if (host_.message_box(std::string(kTemperatureColourQuestion), MessageKind::Confirmation, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return;
  const ColourValue current = colour_from_text(settings_.get("tempiconcolor")).value_or(kClBlack);
  if (const std::optional<ColourValue> chosen = choose_colour(current))
    temperature_colour_chosen(settings_, effects_, *chosen);
}

std::string TfrmPref::choose_file(std::string_view title, std::string_view filter) {
  if (hooks_.choose_file) return hooks_.choose_file(title, filter);
  QFileDialog dialog(this, latin1(title), QString(), qt_file_filter(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("wav"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::optional<ColourValue> TfrmPref::choose_colour(ColourValue initial) {
  if (hooks_.choose_colour) return hooks_.choose_colour(initial);
  const QColor chosen = QColorDialog::getColor(qcolor(initial), this);
  if (!chosen.isValid()) return std::nullopt;
  return static_cast<ColourValue>(chosen.red()) | static_cast<ColourValue>(chosen.green()) << 8 |
         static_cast<ColourValue>(chosen.blue()) << 16;
}

void TfrmPref::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    FormShow();
    // The bottom-right corner of the screen, on every show.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect desktop = screen->geometry();
      const QRect frame = frameGeometry();
      move(desktop.x() + desktop.width() - frame.width(), desktop.y() + desktop.height() - frame.height());
    }
  }
  QDialog::showEvent(event);
}

}  // namespace cirrodex
