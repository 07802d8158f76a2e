#pragma once
// The windows of the user's own images: TDlgAddUserCam adds and deletes
// web cams, TfrmUserRadar satellite and radar images with their names.
// Both are made at start-up and only hidden on closing; showing one
// resets its fields and fills its list from the settings.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "images/user_images.h"

namespace cirrodex {

class TDlgAddUserCam final : public QDialog {
 public:
  // hooks.hide_window is the window's own.
  TDlgAddUserCam(Settings& settings, Host& host, UserImageHooks hooks, QWidget* parent = nullptr);

  void populate_cboUserCams();
  QLineEdit* address_box() const { return txtCamURL; }
  QComboBox* cam_list() const { return cboUserCams; }
  QPushButton* add_button() const { return btnAdd; }
  QPushButton* cancel_button() const { return btnCancel; }
  QPushButton* delete_button() const { return btnDelete; }

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  // Escape is Cancel.
  void reject() override;

 private:
  UserCams logic_;
  QLabel* lblEnter;
  QLineEdit* txtCamURL;
  QPushButton* btnAdd;
  QPushButton* btnCancel;
  QLabel* lblSelect;
  QComboBox* cboUserCams;
  QPushButton* btnDelete;
};

class TfrmUserRadar final : public QDialog {
 public:
  TfrmUserRadar(Settings& settings, Host& host, UserImageHooks hooks, QWidget* parent = nullptr);

  void populate_cboUserRadars();
  QLineEdit* name_box() const { return txtRadarName; }
  QLineEdit* address_box() const { return txtRadarURL; }
  QComboBox* radar_list() const { return cboUserRadars; }
  QPushButton* add_button() const { return btnAdd; }
  QPushButton* cancel_button() const { return btnCancel; }
  QPushButton* delete_button() const { return btnDelete; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  UserRadars logic_;
  QLineEdit* txtRadarName;
  QLineEdit* txtRadarURL;
  QPushButton* btnAdd;
  QPushButton* btnCancel;
  QComboBox* cboUserRadars;
  QPushButton* btnDelete;
};

}  // namespace cirrodex
