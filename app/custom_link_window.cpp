#include "app/custom_link_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/latin1_text.h"

namespace cirrodex {

namespace {
constexpr int kWidth = 316;
constexpr int kHeight = 201;

}  // namespace

TfrmCustomWU::TfrmCustomWU(HtmlForecastLink& link, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      link_(link) {
  setObjectName(QStringLiteral("frmCustomWU"));
  setWindowTitle(QStringLiteral("Cirrodex - Add HTML Forecast URL"));
  setFixedSize(kWidth, kHeight);
  setFont(dialog_font(font()));
  lblURL = new QLabel(QStringLiteral("Enter complete address of the page you want to load as your HTML Forecast page:"),
                      this);
  lblURL->setWordWrap(true);
  txtURL = new QLineEdit(QStringLiteral("http://"), this);
  txtURL->setObjectName(QStringLiteral("txtURL"));
  lblURL->setBuddy(txtURL);
  btnBrowse = new QPushButton(QStringLiteral("&Browse the web"), this);
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnOK->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnBrowse);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblURL);
  layout->addWidget(txtURL);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(btnBrowse, &QPushButton::clicked, this, [this] { link_.browse(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (link_.define_ok(txtURL->text().toLatin1().toStdString(), [this] { hide(); })) close();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void TfrmCustomWU::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) txtURL->setText(QString::fromLatin1(link_.settings.get("htmlforecasturl").c_str()));
  QDialog::showEvent(event);
}

}  // namespace cirrodex
