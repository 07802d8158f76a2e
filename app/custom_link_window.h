#pragma once
// TfrmCustomWU, the define window of the custom HTML forecast link: the
// address of a page of the conditions service, kept for "View Custom Page".

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/html_forecast_link.h"

namespace cirrodex {

class TfrmCustomWU final : public QDialog {
 public:
  explicit TfrmCustomWU(HtmlForecastLink& link, QWidget* parent = nullptr);

  QLineEdit* address_box() const { return txtURL; }
  QPushButton* browse_button() const { return btnBrowse; }
  QPushButton* ok_button() const { return btnOK; }
  QPushButton* cancel_button() const { return btnCancel; }

 protected:
  // The stored link, or the missing marker, fills the box.
  void showEvent(QShowEvent* event) override;

 private:
  HtmlForecastLink& link_;
  QLabel* lblURL;
  QLineEdit* txtURL;
  QPushButton* btnBrowse;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

}  // namespace cirrodex
