// TfrmForecast, the text report window, offscreen: the text as the reports
// give it, the rows and their places, font and colour with their settings,
// word wrap, find, printing (read back from a PDF), saving, and which
// activations run the report's steps.
#include "app/forecast_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/text.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;

// Answers every message box that opens and keeps its text.
struct MessageCatcher {
  QStringList texts;
  QTimer timer;
  MessageCatcher() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->accept();
      }
    });
    timer.start();
  }
};

struct WindowRig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host, KeyCheck::Strict};
  std::string kind = "f";
  int activations = 0, get_its = 0, closings = 0;
  TfrmForecast window{settings, hooks()};

  ForecastWindowHooks hooks() {
    ForecastWindowHooks h;
    h.activated = [this] { ++activations; };
    h.get_it = [this] { ++get_its; };
    h.closing = [this] { ++closings; };
    h.kind = [this] { return kind; };
    h.saved_stamp = [] { return std::string("5/15/2027 2:55:00 PM"); };
    h.home_page = "http://home.test/html/software/Cirrodex.html";
    return h;
  }
};

std::vector<std::string> file_lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(ForecastWindow, StartsAsTheClassicWindow) {
  WindowRig rig;
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Forecast");
  rig.window.show();
  QApplication::processEvents();
  EXPECT_EQ(rig.window.centralWidget()->width(), 486);
  EXPECT_EQ(rig.window.centralWidget()->height() + rig.window.statusBar()->height(), 313)
      << "486 by 313 client pixels below the menu bar";
  QStringList menus;
  for (QAction* a : rig.window.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&Options", "&Edit", "&Search", "&Help"}));
  EXPECT_TRUE(rig.window.small_font_action()->isChecked());
  EXPECT_TRUE(rig.window.wrap_off_action()->isChecked());
  EXPECT_EQ(rig.window.text_area()->lineWrapMode(), QPlainTextEdit::NoWrap);
  for (ReportRow row : {ReportRow::County, ReportRow::State, ReportRow::Zip, ReportRow::GetIt})
    EXPECT_FALSE(rig.window.row_visible(row));
}

TEST(ForecastWindow, TheTextKeepsItsBytesAndShowsOneLineBreakForCrLf) {
  WindowRig rig;
  rig.window.set_text("one\r\ntwo\r\r\nthree");
  rig.window.append_text("\r\nfour 72\xB0");
  EXPECT_EQ(rig.window.text(), "one\r\ntwo\r\r\nthree\r\nfour 72\xB0");
  EXPECT_EQ(rig.window.text_area()->toPlainText(), QString::fromUtf8("one\ntwo\nthree\nfour 72\u00B0"));
  rig.window.show_status("Parsing data...");
  EXPECT_EQ(rig.window.statusBar()->currentMessage(), "Parsing data...");
}

TEST(ForecastWindow, TheRowsFollowTheKindsRulesWhenResized) {
  WindowRig rig;
  rig.window.show();
  rig.window.set_row_visible(ReportRow::County, true);
  rig.window.set_row_visible(ReportRow::GetIt, true);
  rig.window.resize(600, 500);
  QApplication::processEvents();
  const int client = rig.window.centralWidget()->height();
  const int rule = rig.window.height() - rig.window.menuBar()->height() + 46;
  EXPECT_EQ(rig.window.county_edit()->y(), rule - 130);
  EXPECT_EQ(rig.window.get_it_button()->y(), rule - 100);
  EXPECT_EQ(rig.window.text_area()->height(), rule - 150);
  EXPECT_LT(rig.window.get_it_button()->geometry().bottom(), client) << "the button stays in the window";
  EXPECT_LT(rig.window.text_area()->geometry().bottom(), rig.window.county_edit()->y());

  rig.kind = "p";  // a page kind: the text reaches the status bar
  rig.window.resize(600, 520);
  QApplication::processEvents();
  EXPECT_EQ(rig.window.text_area()->height(), std::min(client + 20, rule + 20 - 64));
  rig.window.fit_text_height(150);
  EXPECT_EQ(rig.window.text_area()->height(), rule + 20 - 150);
}

TEST(ForecastWindow, FontSizeColourAndWordWrapWithTheirSettings) {
  WindowRig rig;
  rig.window.set_large_font(true);
  EXPECT_EQ(rig.store.read("Settings", "Ffontsiz"), "12");
  EXPECT_EQ(rig.window.text_area()->font().pointSize(), 12);
  EXPECT_TRUE(rig.window.large_font_action()->isChecked());
  rig.window.small_font_action()->trigger();
  EXPECT_EQ(rig.store.read("Settings", "Ffontsiz"), "8");
  EXPECT_EQ(rig.window.text_area()->font().pointSize(), 8);

  rig.window.set_fixed_pitch(true);
  EXPECT_TRUE(rig.window.text_area()->font().fixedPitch() || QFontInfo(rig.window.text_area()->font()).fixedPitch());
  EXPECT_EQ(rig.window.text_area()->font().pointSize(), 8);
  rig.window.set_fixed_pitch(false);
  EXPECT_FALSE(rig.window.fixed_pitch());

  rig.window.set_background(0x00FFFF);  // clYellow: 00BBGGRR
  EXPECT_EQ(rig.window.text_area()->palette().color(QPalette::Base), QColor(255, 255, 0));

  rig.window.wrap_on_action()->trigger();
  EXPECT_EQ(rig.window.text_area()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  rig.window.wrap_off_action()->trigger();
  EXPECT_EQ(rig.window.text_area()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(ForecastWindow, FindSearchesDownwardsFromTheSelectionMatchingCase) {
  WindowRig rig;
  MessageCatcher messages;
  rig.window.set_text("Tornado WATCH\r\nthen a tornado warning\r\nTORNADO");
  EXPECT_TRUE(rig.window.find_text("tornado"));
  EXPECT_EQ(rig.window.text_area()->textCursor().selectedText(), "tornado");
  EXPECT_EQ(rig.window.text_area()->textCursor().selectionStart(), 21);
  EXPECT_FALSE(rig.window.find_text("tornado")) << "nothing further down";
  EXPECT_FALSE(rig.window.find_text("Tornado")) << "the first one lies above the selection";
  rig.window.text_area()->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(rig.window.find_text("Tornado"));
  rig.window.find_next_menu();
  EXPECT_EQ(messages.texts, (QStringList{"Text not found.", "Text not found.", "not currently available..."}));
  rig.window.find();
  ASSERT_NE(rig.window.find_dialog(), nullptr);
  EXPECT_TRUE(rig.window.find_dialog()->isVisible());
}

bool have_tool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ForecastWindow, PrintsEveryLineAndTheFooter) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  WindowRig rig;
  const fs::path pdf = fs::path(::testing::TempDir()) / ("report-" + std::to_string(::getpid()) + ".pdf");
  rig.window.set_text(".TODAY...SUNNY. HIGHS 85\xB0.\r\n.TONIGHT...CLEAR.");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  EXPECT_EQ(rig.window.print_to(printer), "");
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext -layout -enc UTF-8 " + pdf.string() + " -").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  fs::remove(pdf);
  std::vector<std::string> printed;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!text::trim(line).empty()) printed.push_back(text::trim(line));
  EXPECT_EQ(printed, (std::vector<std::string>{".TODAY...SUNNY. HIGHS 85\xC2\xB0.", ".TONIGHT...CLEAR.",
                                               "[Printed from Cirrodex (by Velmoraworks).]"}))
      << text;
}

TEST(ForecastWindow, SavesTheTextWithItsHeaderAndFooter) {
  WindowRig rig;
  MessageCatcher messages;
  const fs::path file = fs::path(::testing::TempDir()) / ("report-" + std::to_string(::getpid()) + ".txt");
  rig.window.set_text("ALZ023-152100-\r\nTUSCALOOSA-\r\nHIGHS 85\xB0.");
  ASSERT_TRUE(rig.window.save_to(QString::fromStdString(file.string())));
  EXPECT_EQ(file_lines(file),
            (std::vector<std::string>{"Cirrodex text file - created: 5/15/2027 2:55:00 PM", "", "ALZ023-152100-",
                                      "TUSCALOOSA-", "HIGHS 85\xC2\xB0.", "",
                                      "Saved with Cirrodex, the desktop weather program by Velmoraworks.",
                                      "http://home.test/html/software/Cirrodex.html"}));
  EXPECT_EQ(rig.window.statusBar()->currentMessage(), "File saved...");
  fs::remove(file);

  rig.window.show_status("");
  EXPECT_FALSE(rig.window.save_to(QString::fromStdString(::testing::TempDir())));  // a folder
  EXPECT_EQ(messages.texts, QStringList{"Uh oh, an error occurred creating the text file."});
  EXPECT_EQ(rig.window.statusBar()->currentMessage(), "") << "no saved file is reported";
}

TEST(ForecastWindow, GetItAndClosingReachTheLogic) {
  WindowRig rig;
  rig.window.show();
  rig.window.set_row_visible(ReportRow::GetIt, true);
  QTest::mouseClick(rig.window.get_it_button(), Qt::LeftButton);
  EXPECT_EQ(rig.get_its, 1);
  rig.window.close();
  EXPECT_EQ(rig.closings, 1);
  EXPECT_FALSE(rig.window.visible());
}

TEST(ForecastWindow, OnlyAComebackFromAnotherWindowRunsTheActivationSteps) {
  WindowRig rig;
  QWidget other;
  other.resize(200, 100);
  other.show();
  rig.window.show_and_focus();
  if (!QTest::qWaitForWindowActive(&rig.window)) GTEST_SKIP() << "this platform does not activate windows";
  EXPECT_EQ(rig.activations, 0) << "the logic runs the steps of its own showing";

  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  rig.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
  EXPECT_EQ(rig.activations, 1) << "back from another window";

  // Back from its own message box: no new activation.
  MessageCatcher messages;
  rig.window.message("Sorry, you entered an invalid zip.");
  QTest::qWait(50);
  rig.window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&rig.window));
  EXPECT_EQ(messages.texts, QStringList{"Sorry, you entered an invalid zip."});
  EXPECT_EQ(rig.activations, 1);
}

}  // namespace
}  // namespace cirrodex
