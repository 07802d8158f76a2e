#pragma once
// TSelectState_dlg, the radar area dialog: a state or a region, shown at
// once in the image window or kept as an automatic wallpaper image. Made
// at start-up and only hidden afterwards.

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "images/radar_area.h"

namespace cirrodex {

class TSelectState_dlg final : public QDialog {
 public:
  // hooks.hide_window is the dialog's own.
  TSelectState_dlg(RadarAreaPorts ports, RadarAreaHooks hooks, QWidget* parent = nullptr);

  RadarArea& logic() { return logic_; }
  QComboBox* state_list() const { return cboState; }
  QComboBox* region_list() const { return cboRegion; }
  QPushButton* ok_button() const { return btnOK; }
  QPushButton* cancel_button() const { return btnCancel; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RadarArea logic_;
  QComboBox* cboState;
  QComboBox* cboRegion;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

}  // namespace cirrodex
