#include "app/html_view.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <exception>
#include <functional>
#include <utility>

#include "platform/text.h"

namespace cirrodex {

namespace {

constexpr int kTimeoutMs = 60000;
constexpr qint64 kMaxLocalBytes = qint64{16} * 1024 * 1024;

// The style sheets a page names, as Qt's parser asks for them.
class SheetCollector final : public QTextDocument {
 public:
  QList<QUrl> sheets;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::StyleSheetResource) sheets << name;
    return {};
  }
};

// The pictures and style sheets a page needs, resolved against its address.
QList<QUrl> needed_resources(const QUrl& base, const QString& html) {
  SheetCollector scratch;
  scratch.setBaseUrl(base);
  scratch.setHtml(html);
  QList<QUrl> out = scratch.sheets;
  for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QUrl url = base.resolved(QUrl(format.toImageFormat().name()));
      if (!out.contains(url)) out << url;
    }
  return out;
}

bool remote(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

QString suffix_type(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return QStringLiteral("text/html");
  if (suffix == QLatin1String("txt")) return QStringLiteral("text/plain");
  return QStringLiteral("application/octet-stream");
}

class Collect final : public HttpEvents {
 public:
  explicit Collect(std::function<void(const QString&)> status) : status_(std::move(status)) {}
  void on_header(const std::string& field, const std::string& value) override {
    if (text::iequals(field, "Content-Type")) type = QString::fromLatin1(value.c_str());
  }
  void on_transfer(std::int64_t bytes_so_far, std::string_view piece) override {
    body.append(piece.data(), static_cast<qsizetype>(piece.size()));
    status_(QStringLiteral("%1 bytes received...").arg(bytes_so_far));
  }
  void on_status(const std::string& text) override { status_(QString::fromLatin1(text.c_str())); }

  QByteArray body;
  QString type;

 private:
  std::function<void(const QString&)> status_;
};

}  // namespace

QUrl address_url(const QString& address) {
  if (address.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(address);
  return QUrl(address);
}

QString decode_html(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (decoder.isValid()) {
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
  }
  // Windows-1252 is Latin-1 with the curly quotes and dashes such pages use.
  return QString::fromUtf8(
      text::windows1252_to_utf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

bool viewer_can_show(const QByteArray& bytes, const QString& content_type) {
  const QString type = content_type.trimmed().toLower();
  if (!type.isEmpty() && !type.startsWith(QLatin1String("text/html")) && !type.startsWith(QLatin1String("text/plain")))
    return false;
  const QByteArray lower = bytes.toLower();
  return !lower.contains("<script") && !lower.contains("<form");
}

// Clears the view's loading flag however the load ends, unless the view
// itself went during the load (closed through the download's event pump).
class HtmlView::Busy {
 public:
  explicit Busy(HtmlView& view) : view_(&view) { view.loading_ = true; }
  ~Busy() {
    if (view_) view_->loading_ = false;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  QPointer<HtmlView> view_;
};

HtmlView::HtmlView(HttpTransfer& http, Shell& shell, QWidget* parent)
    : QTextBrowser(parent), http_(http), shell_(shell) {
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::follow_link);
  // The link under the pointer, as browsers show it; the last status after.
  connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& link) {
    const QString shown = link.isEmpty() ? idle_status_ : (link.isRelative() ? base_.resolved(link) : link).toString();
    if (shown == status_) return;
    status_ = shown;
    emit statusTextChanged(status_);
  });
}

HtmlView::~HtmlView() {
  // Deleted inside its own download: end the transfer, whose events then
  // find no view to report to.
  if (loading_) http_.abort();
}

void HtmlView::set_status(const QString& text) {
  idle_status_ = text;
  if (text == status_) return;
  status_ = text;
  emit statusTextChanged(status_);
}

std::optional<HtmlView::Fetched> HtmlView::fetch(const QUrl& url) {
  if (url.isLocalFile()) {
    QFile file(url.toLocalFile());
    if (file.size() > kMaxLocalBytes || !file.open(QIODevice::ReadOnly)) {
      set_status(QStringLiteral("Could not open %1: %2").arg(url.toLocalFile(), file.errorString()));
      return std::nullopt;
    }
    return Fetched{file.readAll(), suffix_type(url.toLocalFile())};
  }
  if (!remote(url)) {
    set_status(QStringLiteral("Could not open %1: not a web address").arg(url.toString()));
    return std::nullopt;
  }
  HttpRequest request;
  request.url = url.toString(QUrl::FullyEncoded).toStdString();
  request.user_agent = "Cirrodex Internal Browser";
  request.timeout_ms = kTimeoutMs;
  request.proxy = proxy_;
  // The download pumps events, and one of them may delete this view.
  const QPointer<HtmlView> self(this);
  Collect events([self](const QString& text) {
    if (self) self->set_status(text);
  });
  try {
    http_.get(request, events);
  } catch (const std::exception& e) {
    if (self) set_status(QStringLiteral("Could not open %1: %2").arg(url.toString(), QString::fromLatin1(e.what())));
    return std::nullopt;
  }
  if (!self) return std::nullopt;
  return Fetched{events.body, events.type};
}

bool HtmlView::open(const QString& address) {
  if (loading_) return false;
  const QPointer<HtmlView> self(this);
  Busy busy(*this);
  const QUrl url = address_url(address);
  set_status(QStringLiteral("Opening %1...").arg(url.toString()));
  const auto page = fetch(url);
  if (!page) return false;
  show_page(url, page->bytes, page->content_type.startsWith(QLatin1String("text/plain")));
  return static_cast<bool>(self);
}

void HtmlView::show_page(const QUrl& url, const QByteArray& bytes, bool plain) {
  const QPointer<HtmlView> self(this);
  resources_.clear();
  const QString text = decode_html(bytes);
  if (!plain) {
    const QList<QUrl> needed = needed_resources(url, text);
    int n = 0;
    for (const QUrl& resource : needed) {
      ++n;
      if (!remote(resource) || resources_.contains(resource)) continue;
      set_status(QStringLiteral("Getting picture %1 of %2: %3").arg(n).arg(needed.size()).arg(resource.toString()));
      auto got = fetch(resource);
      if (!self) return;
      if (got) resources_.insert(resource, got->bytes);
    }
  }
  base_ = url;
  page_ = bytes;
  document()->setBaseUrl(url);
  document()->setMetaInformation(QTextDocument::DocumentUrl, url.toString());
  if (plain)
    setPlainText(text);
  else
    setHtml(text);
  if (url.hasFragment()) scrollToAnchor(url.fragment());
  set_status(QStringLiteral("Done"));
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
  (void)type;
  const QUrl url = name.isRelative() ? base_.resolved(name) : name;
  if (const auto it = resources_.constFind(url); it != resources_.cend()) return *it;
  if (url.isLocalFile()) {
    QFile file(url.toLocalFile());
    if (file.size() <= kMaxLocalBytes && file.open(QIODevice::ReadOnly)) return file.readAll();
  }
  // Nothing waits on the network here: what a page needs was fetched before.
  return {};
}

void HtmlView::follow_link(const QUrl& link) {
  const QUrl url = link.isRelative() ? base_.resolved(link) : link;
  if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == base_.adjusted(QUrl::RemoveFragment)) {
    scrollToAnchor(url.fragment());
    return;
  }
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("javascript")) return;
  if (!url.isLocalFile() && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    open_outside(url);
    return;
  }
  if (loading_) return;
  Busy busy(*this);
  set_status(QStringLiteral("Opening %1...").arg(url.toString()));
  const auto page = fetch(url);
  if (!page) return;
  if (!viewer_can_show(page->bytes, page->content_type)) {
    open_outside(url);
    return;
  }
  show_page(url, page->bytes, page->content_type.startsWith(QLatin1String("text/plain")));
}

void HtmlView::open_outside(const QUrl& url) {
  const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
  if (shell_.open_address(address.toStdString()))
    set_status(QStringLiteral("Opened in your web browser: %1").arg(url.toString()));
  else
    set_status(QStringLiteral("No web browser could be started for %1").arg(url.toString()));
}

}  // namespace cirrodex
