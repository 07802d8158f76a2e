#pragma once
// TfrmSupport, "Cirrodex Support - Send Message": the user's SMTP host and
// address, the message, "&Send" and "&Cancel". Made at start-up, shown
// without blocking and only hidden on closing, so the message stays.

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "platform/settings.h"
#include "support/support_message.h"

namespace cirrodex {

class TfrmSupport final : public QWidget, public SupportForm {
 public:
  // send: "&Send" with this window as the form.
  TfrmSupport(Settings& settings, std::function<void(SupportForm&)> send, QWidget* parent = nullptr);

  // SupportForm
  std::string host_field() override;
  std::vector<std::string> message_lines() override;
  void close_form() override { hide(); }

  QLineEdit* host_box() const { return EditAhost; }
  QLineEdit* address_box() const { return editUserEmail; }
  QPlainTextEdit* message_box() const { return Memo1msg; }
  QPushButton* send_button() const { return btnSend; }
  QPushButton* cancel_button() const { return btnCancel; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Settings& settings_;
  QLineEdit* EditAhost;
  QLineEdit* editUserEmail;
  QPlainTextEdit* Memo1msg;
  QPushButton* btnSend;
  QPushButton* btnCancel;
};

}  // namespace cirrodex
