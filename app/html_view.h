#pragma once
// HtmlView: the program's HTML viewer, Qt's rich-text browser with a loader
// over our transfer component. It shows pages of the 2000s well (tables,
// fonts, colours, pictures) and starts at once. A page is fetched whole,
// then the pictures and style sheets it names, and only then laid out:
// a GET keeps the event loop running, which must never paint a document
// that is half built or lay one out while waiting on the network. Local
// files and addresses load alike. A link it cannot show (a page with
// scripts or forms, another kind of file, another scheme) opens in the
// desktop's browser.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <optional>

#include "platform/http.h"
#include "platform/shell.h"

namespace cirrodex {

class HtmlView final : public QTextBrowser {
  Q_OBJECT
 public:
  HtmlView(HttpTransfer& http, Shell& shell, QWidget* parent = nullptr);
  ~HtmlView() override;
  HtmlView(const HtmlView&) = delete;
  HtmlView& operator=(const HtmlView&) = delete;

  // Loads an address (http, https or file) or an absolute file path and
  // shows it; false, with the reason as the status text, when the page could
  // not be had (the last page stays).
  bool open(const QString& address);
  // The page shown, as it came (for saving), and its address.
  const QByteArray& page_bytes() const { return page_; }
  const QUrl& address() const { return base_; }
  const QString& status_text() const { return status_; }
  bool loading() const { return loading_; }
  // The proxy of the viewer's transfers (the Connection Preferences').
  void set_proxy(const ProxySettings& proxy) { proxy_ = proxy; }

 signals:
  // Every change of the status text: the page or picture being fetched,
  // the link under the pointer, "Done" or what went wrong.
  void statusTextChanged(const QString& text);

 protected:
  // Serves what open() fetched; local files are read as asked.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  class Busy;
  struct Fetched {
    QByteArray bytes;
    QString content_type;
  };
  std::optional<Fetched> fetch(const QUrl& url);
  void show_page(const QUrl& url, const QByteArray& bytes, bool plain);
  void follow_link(const QUrl& link);
  void open_outside(const QUrl& url);
  void set_status(const QString& text);

  HttpTransfer& http_;
  Shell& shell_;
  ProxySettings proxy_;
  QUrl base_;
  QByteArray page_;
  QHash<QUrl, QByteArray> resources_;
  QString status_, idle_status_;
  bool loading_ = false;
};

// An address or an absolute file path as a URL.
QUrl address_url(const QString& address);
// The text of an HTML page: the character set its meta tag names, else UTF-8
// when it is valid, else Latin-1 (pages of that age seldom say).
QString decode_html(const QByteArray& bytes);
// Whether the viewer can show a page: HTML or plain text without scripts
// or forms.
bool viewer_can_show(const QByteArray& bytes, const QString& content_type);

}  // namespace cirrodex
