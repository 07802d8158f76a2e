#include "app/user_image_windows.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "app/latin1_text.h"

namespace cirrodex {

namespace {

constexpr Qt::WindowFlags kFrame = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Navy background, white texts on it; the fields and lists keep their own.
void navy(QWidget* window) {
  window->setAutoFillBackground(true);
  QPalette p = window->palette();
  p.setColor(QPalette::Window, QColor(0, 0, 128));
  p.setColor(QPalette::WindowText, Qt::white);
  window->setPalette(p);
}

QPushButton* hand_button(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

void centre(QWidget* window, int w, int h) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - QPoint(w / 2, h / 2));
}

void fill(QComboBox* list, const std::vector<std::string>& entries) {
  list->clear();
  for (const std::string& e : entries) list->addItem(latin1(e));
  list->setCurrentIndex(-1);
}

// The list's entries 16 pixels high.
void sixteen_pixel_rows(QComboBox* list) {
  list->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 16px; max-height: 16px; }"));
}

UserImageHooks with_hide(UserImageHooks hooks, QWidget* window) {
  hooks.hide_window = [window] { window->hide(); };
  return hooks;
}

}  // namespace

// --- TDlgAddUserCam ---------------------------------------------------------

TDlgAddUserCam::TDlgAddUserCam(Settings& settings, Host& host, UserImageHooks hooks, QWidget* parent)
    : QDialog(parent, kFrame), logic_(settings, host, with_hide(std::move(hooks), this)) {
  constexpr int kW = 318;
  constexpr int kH = 245;
  setObjectName(QStringLiteral("DlgAddUserCam"));
  setWindowTitle(QStringLiteral("Add/Delete a Web Cam"));
  setFixedSize(kW, kH);
  setFont(dialog_font(font()));
  navy(this);

  auto* frame = new QGroupBox(this);
  frame->setGeometry(8, 6, 302, 142);
  lblEnter = new QLabel(
      QStringLiteral("Enter the full URL of the IMAGE file (web cam).  It must end in GIF, BMP, JPEG or JPG."), frame);
  lblEnter->setWordWrap(true);
  lblEnter->setGeometry(10, 10, 282, 42);
  txtCamURL = new QLineEdit(QStringLiteral("http://"), frame);
  txtCamURL->setObjectName(QStringLiteral("txtCamURL"));
  txtCamURL->setGeometry(10, 58, 282, 22);
  btnAdd = hand_button(QStringLiteral("&Add Cam"), frame);
  btnAdd->setDefault(true);
  btnAdd->setGeometry(60, 98, 85, 27);
  btnCancel = hand_button(QStringLiteral("Cancel"), frame);
  btnCancel->setGeometry(157, 98, 85, 27);

  lblSelect = new QLabel(QStringLiteral("Select Cam to delete:"), this);
  lblSelect->setGeometry(10, 158, 298, 16);
  cboUserCams = new QComboBox(this);
  cboUserCams->setObjectName(QStringLiteral("cboUserCams"));
  cboUserCams->setEditable(false);
  sixteen_pixel_rows(cboUserCams);
  cboUserCams->setGeometry(10, 176, 298, 22);
  btnDelete = hand_button(QStringLiteral("&Delete Cam"), this);
  btnDelete->setGeometry(116, 208, 85, 27);

  connect(btnAdd, &QPushButton::clicked, this, [this] { logic_.add(text_of(txtCamURL->text())); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    logic_.remove(text_of(cboUserCams->currentText()));
    populate_cboUserCams();
  });
  centre(this, kW, kH);
}

void TDlgAddUserCam::populate_cboUserCams() { fill(cboUserCams, logic_.populate_cboUserCams()); }

void TDlgAddUserCam::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    txtCamURL->setText(QStringLiteral("http://"));
    populate_cboUserCams();
  }
  QDialog::showEvent(event);
}

void TDlgAddUserCam::reject() { logic_.cancel(); }

// --- TfrmUserRadar ----------------------------------------------------------

TfrmUserRadar::TfrmUserRadar(Settings& settings, Host& host, UserImageHooks hooks, QWidget* parent)
    : QDialog(parent, kFrame), logic_(settings, host, with_hide(std::move(hooks), this)) {
  // 409 x 314 with the frame of the time: its client area.
  constexpr int kW = 401;
  constexpr int kH = 287;
  setObjectName(QStringLiteral("frmUserRadar"));
  setWindowTitle(QStringLiteral("Define your own Satellite/Radar Image locations"));
  setFixedSize(kW, kH);
  setFont(dialog_font(font()));
  navy(this);

  auto* details = new QGroupBox(QStringLiteral(" Details "), this);
  details->setGeometry(8, 6, 385, 150);
  auto* lblName = new QLabel(QStringLiteral("Enter the name you want to refer to it as:"), details);
  lblName->setGeometry(10, 20, 365, 16);
  txtRadarName = new QLineEdit(details);
  txtRadarName->setObjectName(QStringLiteral("txtRadarName"));
  txtRadarName->setGeometry(10, 38, 365, 22);
  lblName->setBuddy(txtRadarName);
  auto* lblURL = new QLabel(QStringLiteral("Enter the full URL of the IMAGE file.  It must end in GIF, BMP, JPEG or "
                                           "JPG; then click Add Location."),
                            details);
  lblURL->setWordWrap(true);
  lblURL->setGeometry(10, 70, 365, 30);
  txtRadarURL = new QLineEdit(QStringLiteral("http://"), details);
  txtRadarURL->setObjectName(QStringLiteral("txtRadarURL"));
  txtRadarURL->setGeometry(10, 106, 365, 22);

  btnAdd = hand_button(QStringLiteral("&Add Location"), this);
  btnAdd->setDefault(true);
  btnAdd->setGeometry(104, 166, 95, 27);
  btnCancel = hand_button(QStringLiteral("Cancel"), this);
  btnCancel->setGeometry(211, 166, 85, 27);

  auto* lblDelete = new QLabel(QStringLiteral("To delete one, select the URL to delete below:"), this);
  lblDelete->setGeometry(10, 204, 381, 16);
  cboUserRadars = new QComboBox(this);
  cboUserRadars->setObjectName(QStringLiteral("cboUserRadars"));
  cboUserRadars->setEditable(false);
  sixteen_pixel_rows(cboUserRadars);
  cboUserRadars->setGeometry(10, 222, 381, 22);
  btnDelete = hand_button(QStringLiteral("Delete Url"), this);
  btnDelete->setGeometry(158, 252, 85, 27);

  connect(btnAdd, &QPushButton::clicked, this,
          [this] { logic_.add(text_of(txtRadarName->text()), text_of(txtRadarURL->text())); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    logic_.remove(text_of(cboUserRadars->currentText()));
    populate_cboUserRadars();
  });
  centre(this, kW, kH);
}

void TfrmUserRadar::populate_cboUserRadars() { fill(cboUserRadars, logic_.populate_cboUserRadars()); }

void TfrmUserRadar::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    txtRadarName->clear();
    txtRadarURL->setText(QStringLiteral("http://"));
    populate_cboUserRadars();
  }
  QDialog::showEvent(event);
}

void TfrmUserRadar::reject() { logic_.cancel(); }

}  // namespace cirrodex
