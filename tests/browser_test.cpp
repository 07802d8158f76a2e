// The HTML viewer and the two browser windows: a local page whose picture
// comes from a local HTTP server, pages fetched over HTTP, links it follows
// and links it hands to the desktop, the status panes, the local forecast
// window's look and its closing. With CIRRODEX_SCREENSHOTS set to a folder,
// the windows are saved there as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/browser_window.h"
#include "app/local_forecast_window.h"
#include "conditions/forecast_page.h"
#include "platform/curl_http.h"
#include "platform/fakes/fake_shell.h"
#include "platform/text.h"
#include "support/local_server.h"
#include "support/parser_rig.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;

void pump() { QCoreApplication::processEvents(); }

void save_screenshot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  window.show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Pixels of the colour in the widget as drawn now.
int pixels_of(QWidget& widget, QColor colour) {
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)) == colour) ++n;
  return n;
}

class BrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testing::LocalServer;
    ASSERT_TRUE(server_->start({})) << server_->why();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("browser-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string base() { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The paths the server was asked for since the last call.
  static std::vector<std::string> asked() {
    CurlHttpTransfer http({});
    struct Body : HttpEvents {
      std::string text;
      void on_transfer(std::int64_t, std::string_view piece) override { text += piece; }
    } body;
    HttpRequest request;
    request.url = base() + "/_requests";
    http.get(request, body);
    std::vector<std::string> out;
    for (const std::string_view line : text::lines(body.text)) out.emplace_back(line.substr(0, line.find('\t')));
    return out;
  }

  static testing::LocalServer* server_;
  fs::path folder_;
  fakes::CallLog log_;
  fakes::FakeShell shell_{log_};
  CurlHttpTransfer http_{pump};
};

testing::LocalServer* BrowserTest::server_ = nullptr;

TEST_F(BrowserTest, ALocalPageShowsItsPictureFromTheServer) {
  asked();
  const std::string page = write(
      "local.html", "<html><body><p>Local page</p><img src=\"" + base() + "/picture.png\"><p>after</p></body></html>");
  HtmlView view(http_, shell_);
  view.resize(300, 200);
  std::vector<QString> statuses;
  QObject::connect(&view, &HtmlView::statusTextChanged, [&](const QString& s) { statuses.push_back(s); });
  ASSERT_TRUE(view.open(QString::fromStdString(page)));

  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Local page")));
  EXPECT_EQ(asked(), std::vector<std::string>{"/picture.png"}) << "the picture, once, before the layout";
  // 40 x 20 red pixels of the picture on the page.
  EXPECT_EQ(pixels_of(*view.viewport(), QColor(255, 0, 0)), 40 * 20);
  EXPECT_EQ(view.status_text(), QStringLiteral("Done"));
  ASSERT_FALSE(statuses.empty());
  EXPECT_TRUE(statuses.front().startsWith(QStringLiteral("Opening file://")));
  EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                      QStringLiteral("Getting picture 1 of 1: %1/picture.png").arg(QString::fromStdString(base()))),
            statuses.end());
  EXPECT_EQ(view.address(), QUrl::fromLocalFile(QString::fromStdString(page)));
}

TEST_F(BrowserTest, PagesOverHttpAndTheLinksTheViewerCannotShow) {
  HtmlView view(http_, shell_);
  view.resize(300, 200);
  asked();
  ASSERT_TRUE(view.open(QString::fromStdString(base() + "/page.html")));
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Served")));
  EXPECT_EQ(asked(), (std::vector<std::string>{"/page.html", "/picture.png"}));
  EXPECT_GT(pixels_of(*view.viewport(), QColor(255, 0, 0)), 0) << "the relative picture address";

  // A page with a script goes to the desktop's browser; this one stays.
  emit view.anchorClicked(QUrl(QStringLiteral("/scripted.html")));
  EXPECT_EQ(log_.entries, std::vector<std::string>{"open: " + base() + "/scripted.html"});
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Served")));
  EXPECT_TRUE(view.status_text().startsWith(QStringLiteral("Opened in your web browser")));
  // Other schemes go there at once, without a request.
  asked();
  emit view.anchorClicked(QUrl(QStringLiteral("mailto:someone@example.org")));
  EXPECT_EQ(log_.entries.back(), "open: mailto:someone@example.org");
  EXPECT_TRUE(asked().empty());

  // A plain page it can show is followed in the viewer.
  const std::string other = write("other.html", "<html><body><p>Other page</p></body></html>");
  emit view.anchorClicked(QUrl::fromLocalFile(QString::fromStdString(other)));
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Other page")));
  EXPECT_EQ(log_.entries.size(), 2u);

  // A page that is not there leaves the last one and says why.
  EXPECT_FALSE(view.open(QString::fromStdString(base() + "/404")));
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Other page")));
  EXPECT_TRUE(
      view.status_text().startsWith(QStringLiteral("Could not open %1/404: ").arg(QString::fromStdString(base()))))
      << view.status_text().toStdString();
}

TEST(HtmlViewText, CharacterSetsAndWhatTheViewerShows) {
  EXPECT_EQ(decode_html("<meta charset=\"utf-8\"><p>caf\xC3\xA9</p>"),
            QStringLiteral("<meta charset=\"utf-8\"><p>caf\u00E9</p>"));
  EXPECT_EQ(decode_html("<p>72\xB0 It\x92s</p>"), QStringLiteral("<p>72\u00B0 It\u2019s</p>"))
      << "no charset, not UTF-8";
  EXPECT_EQ(
      decode_html("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"><p>72\xB0</p>"),
      QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"><p>72\u00B0</p>"));
  struct Row {
    const char* body;
    const char* type;
    bool shown;
  };
  for (const Row& r : {Row{"<p>x</p>", "text/html", true}, Row{"<p>x</p>", "", true}, Row{"x", "text/plain", true},
                       Row{"<SCRIPT>x</SCRIPT>", "text/html", false}, Row{"<form action=/x>", "text/html", false},
                       Row{"%PDF", "application/pdf", false}, Row{"<p>x</p>", "TEXT/HTML; charset=utf-8", true}})
    EXPECT_EQ(viewer_can_show(r.body, QString::fromLatin1(r.type)), r.shown) << r.body << " " << r.type;
  EXPECT_EQ(address_url(QStringLiteral("/tmp/a b.html")), QUrl::fromLocalFile(QStringLiteral("/tmp/a b.html")));
  EXPECT_EQ(address_url(QStringLiteral("http://x.test/a")), QUrl(QStringLiteral("http://x.test/a")));
}

TEST_F(BrowserTest, TheInternalBrowserShowsTheForecastPage) {
  const ForecastPageSite site{base(), "http://maker.test/html/software/Cirrodex.html"};
  const std::string page =
      write("forecast.html", forecast_page(testing::read_fixture("forecast/service_page.html"), site));
  int sounds = 0;
  QPointer<TfrmBrowser> window = new TfrmBrowser(http_, shell_, [&] { ++sounds; });
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Cirrodex - Internal Browser"));
  EXPECT_EQ(window->size(), QSize(536, 375));
  QStringList items;
  for (QAction* a : window->menuBar()->actions().front()->menu()->actions())
    if (!a->isSeparator()) items << a->text();
  EXPECT_EQ(items, (QStringList{"&Open", "Save &As...", "Page Setup...", "&Print...", "&Close"}));

  ASSERT_TRUE(window->browser()->open(QString::fromStdString(page)));
  EXPECT_EQ(window->status_pane(0)->text(), QStringLiteral("Done"));
  EXPECT_EQ(window->status_pane(1)->text(), QUrl::fromLocalFile(QString::fromStdString(page)).toString());
  const QString shown = window->browser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Forecast for Muscle Shoals, Alabama"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral(".TODAY...Sunny.")));
  EXPECT_TRUE(shown.contains(QStringLiteral("File created by Cirrodex.")));
  save_screenshot(*window, "internal-browser");

  window->close();
  EXPECT_EQ(sounds, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "closing destroys the window";
}

TEST_F(BrowserTest, ClosingTheWindowWhileItsPageLoadsEndsTheLoad) {
  QPointer<TfrmBrowser> window = new TfrmBrowser(http_, shell_, {});
  window->show();
  // As in the program: the load runs inside an event, and the close comes
  // through the download's own event pump, which then deletes the window.
  QEventLoop loop;
  bool opened = true;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(100, [&] { window->close(); });
    opened = window->browser()->open(QString::fromStdString(base() + "/slow"));
    loop.quit();
  });
  loop.exec();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(window.isNull()) << "deleted while its page loaded";
  EXPECT_FALSE(http_.busy()) << "the transfer ended with the view";
}

TEST_F(BrowserTest, TheLocalForecastWindow) {
  int help = 0, closed = 0;
  QPointer<TfrmLocalForecast> window =
      new TfrmLocalForecast(http_, shell_, "usfi", {[&] { ++help; }, [&] { ++closed; }});
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Cirrodex - Local Forecast"));
  EXPECT_EQ(window->kind(), "usfi");
  EXPECT_EQ(window->size(), QSize(465, 432));
  window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->viewer()->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(window->viewer()->geometry().size(),
            QSize(window->frameGeometry().width() - 12, window->frameGeometry().height() - 154));
  EXPECT_TRUE(window->viewer()->toPlainText().isEmpty()) << "it opens empty";
  EXPECT_EQ(window->viewer()->document()->defaultFont().family(), QStringLiteral("Liberation Serif"));
  save_screenshot(*window, "local-forecast");
  window->resize(600, 500);
  QCoreApplication::processEvents();
  const QSize frame = window->frameGeometry().size();
  EXPECT_EQ(window->viewer()->geometry().size(), QSize(frame.width() - 12, frame.height() - 154));

  // Its links are red, its fixed pitch the Courier New stand-in.
  window->viewer()->setHtml(
      QStringLiteral("<p><a href=\"x.html\">&#9608;&#9608;&#9608;&#9608;</a></p><pre>code</pre>"));
  QCoreApplication::processEvents();
  EXPECT_GT(pixels_of(*window->viewer()->viewport(), QColor(255, 0, 0)), 20);
  const QTextBlock pre = window->viewer()->document()->findBlockByNumber(1);
  ASSERT_EQ(pre.text(), QStringLiteral("code"));
  EXPECT_EQ(pre.begin().fragment().charFormat().fontFamilies().toStringList().value(0),
            QStringLiteral("Liberation Mono"));

  QPrinter printer;
  window->prepare_printer(printer);
  EXPECT_EQ(printer.fromPage(), 1);
  EXPECT_EQ(printer.toPage(), 9999);
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));

  QAction* contents = window->menuBar()->actions().at(1)->menu()->actions().front();
  EXPECT_EQ(contents->text(), QStringLiteral("Help &Contents (F1)"));
  EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
  contents->trigger();
  EXPECT_EQ(help, 1);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace cirrodex
