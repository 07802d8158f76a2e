#include "app/support_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/latin1_text.h"
#include "platform/text.h"

namespace cirrodex {
namespace {

std::string latin1(const QString& s) {
  const QByteArray b = s.toLatin1();
  return {b.constData(), static_cast<std::size_t>(b.size())};
}

}  // namespace

TfrmSupport::TfrmSupport(Settings& settings, std::function<void(SupportForm&)> send, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint), settings_(settings) {
  setWindowTitle(QStringLiteral("Cirrodex Support - Send Message"));
  setFixedSize(447, 326);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("  E-mail Properties  "), this);
  auto* grid = new QGridLayout(group);
  EditAhost = new QLineEdit(group);
  // Hints, not texts: an untouched field is empty, so it is never sent as a
  // host name or an address.
  EditAhost->setPlaceholderText(QStringLiteral("mail.yourprovider.com"));
  editUserEmail = new QLineEdit(group);
  editUserEmail->setPlaceholderText(QStringLiteral("you@yourprovider.com"));
  grid->addWidget(new QLabel(QStringLiteral("Your SMTP host name:"), group), 0, 0);
  grid->addWidget(EditAhost, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Your e-mail address:"), group), 1, 0);
  grid->addWidget(editUserEmail, 1, 1);
  layout->addWidget(group);

  layout->addWidget(new QLabel(QStringLiteral("Message (please include your full name):"), this));
  Memo1msg = new QPlainTextEdit(this);
  Memo1msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1msg->setTabChangesFocus(false);
  layout->addWidget(Memo1msg, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSend = new QPushButton(QStringLiteral("&Send"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  for (QPushButton* b : {btnSend, btnCancel}) {
    b->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  QObject::connect(btnSend, &QPushButton::clicked, this, [this, send = std::move(send)] { send(*this); });
  QObject::connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfrmSupport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const std::string host = settings_.get("Ahost");
  if (host != kMissing) EditAhost->setText(latin1(host));
  const std::string address = settings_.get("Auseremail");
  if (address != kMissing) editUserEmail->setText(latin1(address));
}

std::string TfrmSupport::host_field() { return latin1(EditAhost->text()); }

std::vector<std::string> TfrmSupport::message_lines() {
  const std::string all = latin1(Memo1msg->toPlainText());
  std::vector<std::string> out;
  for (const std::string_view line : text::lines(all)) out.emplace_back(line);
  return out;
}

}  // namespace cirrodex
