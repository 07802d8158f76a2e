#include "app/radar_area_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include "app/latin1_text.h"

namespace cirrodex {

namespace {

constexpr int kWidth = 313;
constexpr int kHeight = 172;

QComboBox* typing_list(QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  list->setMaxVisibleItems(16);
  return list;
}

void fill(QComboBox* list, const std::vector<std::string>& entries) {
  list->clear();
  for (const std::string& e : entries) list->addItem(latin1(e));
}

RadarAreaHooks with_hide(RadarAreaHooks hooks, QWidget* dialog) {
  hooks.hide_window = [dialog] { dialog->hide(); };
  return hooks;
}

}  // namespace

TSelectState_dlg::TSelectState_dlg(RadarAreaPorts ports, RadarAreaHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      logic_(ports, with_hide(std::move(hooks), this)) {
  setObjectName(QStringLiteral("SelectState_dlg"));
  setWindowTitle(QStringLiteral("Select Radar Area Coverage"));
  setFixedSize(kWidth, kHeight);
  setFont(dialog_font(font()));

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(8, 8, 297, 122);
  auto* lblState = new QLabel(QStringLiteral("Select your state:"), frame);
  lblState->setGeometry(12, 8, 273, 16);
  cboState = typing_list(frame);
  cboState->setObjectName(QStringLiteral("cboState"));
  cboState->setGeometry(12, 25, 273, 22);
  lblState->setBuddy(cboState);
  auto* lblOr = new QLabel(QStringLiteral("OR"), frame);
  lblOr->setAlignment(Qt::AlignCenter);
  lblOr->setGeometry(12, 50, 273, 16);
  auto* lblRegion = new QLabel(QStringLiteral("Select a Region:"), frame);
  lblRegion->setGeometry(12, 68, 273, 16);
  cboRegion = typing_list(frame);
  cboRegion->setObjectName(QStringLiteral("cboRegion"));
  cboRegion->setGeometry(12, 85, 273, 22);
  lblRegion->setBuddy(cboRegion);

  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setDefault(true);
  btnOK->setGeometry(146, 138, 75, 26);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setGeometry(229, 138, 75, 26);

  connect(btnOK, &QPushButton::clicked, this,
          [this] { logic_.ok(text_of(cboState->currentText()), text_of(cboRegion->currentText())); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void TSelectState_dlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    fill(cboState, radar_state_list());
    fill(cboRegion, radar_region_list());
    // Nothing chosen is "None" in both; the last choice goes back.
    cboState->setCurrentText(QStringLiteral("None"));
    cboRegion->setCurrentText(QStringLiteral("None"));
    const RadarArea::Texts texts = logic_.shown_texts();
    if (texts.state) cboState->setCurrentText(latin1(*texts.state));
    if (texts.region) cboRegion->setCurrentText(latin1(*texts.region));
  }
  QDialog::showEvent(event);
}

void TSelectState_dlg::reject() { logic_.cancel(); }

}  // namespace cirrodex
