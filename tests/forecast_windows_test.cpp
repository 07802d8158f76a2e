// The simple forecast window (its pages, lists, navigation and the box) and
// the define window of the custom link. With CIRRODEX_SCREENSHOTS set to a
// folder, the four pages are saved there as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/custom_link_window.h"
#include "app/simple_forecast_window.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/memory_settings_store.h"

namespace cirrodex {
namespace {

using Q = ForecastQuestion;

void save_screenshot(QWidget& window, const QString& name) {
  const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

struct SimpleRig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  int sounds = 0;
  TfrmForecastSimp window{host, [this] { ++sounds; }};

  // Picks the entry whose answer is the digit.
  void answer(Q q, char digit) {
    QComboBox* box = window.list(q);
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).startsWith(QLatin1Char(digit))) box->setCurrentIndex(i);
  }
};

TEST(SimpleForecastWindow, OpensOnConditionsWithTheSkyQuestionDisabled) {
  SimpleRig rig;
  EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("Cirrodex - Forecast - Simple Version"));
  EXPECT_EQ(rig.window.size(), QSize(315, 340));
  QStringList tabs;
  for (int i = 0; i < rig.window.pages()->count(); ++i) tabs << rig.window.pages()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Conditions", "Barometer/Humidity", "Wind", "Forecast"}));
  EXPECT_EQ(rig.window.pages()->currentIndex(), TfrmForecastSimp::Conditions);
  EXPECT_FALSE(rig.window.list(Q::Sky)->isEnabled());
  EXPECT_FALSE(rig.window.label(Q::Sky)->isEnabled());
  for (std::size_t i = 0; i < kForecastQuestions; ++i)
    EXPECT_EQ(rig.window.list(static_cast<Q>(i))->currentIndex(), -1) << "unanswered at first: " << i;

  rig.answer(Q::Clouds, '2');
  EXPECT_TRUE(rig.window.list(Q::Sky)->isEnabled());
  EXPECT_TRUE(rig.window.label(Q::Sky)->isEnabled());
  rig.answer(Q::Clouds, '0');
  EXPECT_FALSE(rig.window.list(Q::Sky)->isEnabled());
}

TEST(SimpleForecastWindow, TheListsShowTheCurlyQuotes) {
  SimpleRig rig;
  EXPECT_EQ(rig.window.list(Q::Sky)->itemText(0),
            QStringLiteral("1. Clear (Maybe a few \u2018\u2018fluffy\u2019\u2019 clouds"));
  EXPECT_EQ(rig.window.list(Q::Doing)->itemText(6), QStringLiteral("7. It\u2019s snowing"));
  EXPECT_EQ(rig.window.label(Q::WindForce)->text(), QStringLiteral("How\u2019s the wind blowing?"));
  EXPECT_EQ(rig.window.list(Q::Humidity)->count(), 8);
  EXPECT_EQ(rig.window.list(Q::WindBefore)->itemText(7), QStringLiteral("8. I don't know (or there was none)"));
}

TEST(SimpleForecastWindow, NextAndPreviousTurnThePagesAndTheLastNextComputes) {
  SimpleRig rig;
  rig.answer(Q::Clouds, '1');
  rig.answer(Q::Sky, '1');
  rig.answer(Q::Doing, '3');
  QTest::mouseClick(rig.window.next_button(TfrmForecastSimp::Conditions), Qt::LeftButton);
  EXPECT_EQ(rig.window.pages()->currentIndex(), TfrmForecastSimp::BarometerHumidity);
  rig.answer(Q::Trend, '1');
  QTest::mouseClick(rig.window.next_button(TfrmForecastSimp::BarometerHumidity), Qt::LeftButton);
  EXPECT_EQ(rig.window.pages()->currentIndex(), TfrmForecastSimp::Wind);
  rig.answer(Q::WindNow, '3');
  rig.answer(Q::WindBefore, '3');
  QTest::mouseClick(rig.window.next_button(TfrmForecastSimp::Wind), Qt::LeftButton);
  EXPECT_EQ(rig.window.pages()->currentIndex(), TfrmForecastSimp::Forecast);
  EXPECT_EQ(rig.window.forecast_box()->toPlainText(),
            QStringLiteral("-------------------  F O R E C A S T   ------------------------\n"
                           "It will probably stay sunny, and the weather should be fair. "
                           "Winds should change and eventually blow from the East. "
                           "That\u2019s odd... it\u2019s raining with cumulus clouds! "));
  EXPECT_TRUE(rig.log.entries.empty());

  // Back from Wind, and the tab itself computes too.
  rig.window.pages()->setCurrentIndex(TfrmForecastSimp::Wind);
  rig.answer(Q::WindNow, '7');
  rig.answer(Q::WindBefore, '8');
  rig.window.pages()->setCurrentIndex(TfrmForecastSimp::Forecast);
  EXPECT_TRUE(rig.window.forecast_box()->toPlainText().contains(QStringLiteral("blow from the North. ")));
  EXPECT_EQ(rig.window.next_button(TfrmForecastSimp::Forecast), nullptr);
}

TEST(SimpleForecastWindow, WithoutTheWindDirectionTheBoxKeepsItsText) {
  SimpleRig rig;
  rig.answer(Q::WindNow, '5');
  rig.window.pages()->setCurrentIndex(TfrmForecastSimp::Forecast);
  const QString before = rig.window.forecast_box()->toPlainText();
  ASSERT_TRUE(before.contains(QStringLiteral("the East. "))) << "5 after an unanswered W6";
  rig.window.pages()->setCurrentIndex(TfrmForecastSimp::Wind);
  rig.window.list(Q::WindNow)->setCurrentIndex(-1);
  rig.answer(Q::Trend, '3');
  rig.window.pages()->setCurrentIndex(TfrmForecastSimp::Forecast);
  EXPECT_EQ(rig.log.entries, std::vector<std::string>{"message: " + std::string(kWindUnanswered)});
  EXPECT_EQ(rig.window.forecast_box()->toPlainText(), before);
}

TEST(SimpleForecastWindow, CloseSoundsAndCloses) {
  SimpleRig rig;
  rig.window.show();
  QTest::mouseClick(rig.window.close_button(), Qt::LeftButton);
  EXPECT_EQ(rig.sounds, 1);
  EXPECT_FALSE(rig.window.isVisible());
}

TEST(SimpleForecastWindow, Screenshots) {
  SimpleRig rig;
  rig.window.show();
  rig.answer(Q::Clouds, '1');
  rig.answer(Q::Sky, '3');
  rig.answer(Q::Doing, '2');
  rig.answer(Q::Barometer, '3');
  rig.answer(Q::Trend, '2');
  rig.answer(Q::Humidity, '7');
  rig.answer(Q::WindForce, '4');
  rig.answer(Q::WindNow, '6');
  rig.answer(Q::WindBefore, '5');
  const char* names[] = {"simple-forecast-1-conditions", "simple-forecast-2-barometer", "simple-forecast-3-wind",
                         "simple-forecast-4-forecast"};
  for (int page = 0; page < 4; ++page) {
    rig.window.pages()->setCurrentIndex(page);
    save_screenshot(rig.window, QString::fromLatin1(names[page]));
  }
  EXPECT_FALSE(rig.window.forecast_box()->toPlainText().isEmpty());
}

struct LinkRig {
  fakes::CallLog log;
  fakes::MemorySettingsStore store;
  fakes::FakeHost host{log};
  fakes::FakeShell shell{log};
  Settings settings{store, host, KeyCheck::Strict};
  HtmlForecastLink link{settings,
                        host,
                        shell,
                        "https://www.wunderground.com",
                        "wunderground.com",
                        [this](const std::string& address) {
                          log.add("tagged request: " + address);
                          return true;
                        },
                        {}};
  TfrmCustomWU window{link};
};

TEST(CustomLinkWindow, ShowsTheStoredLinkAndKeepsOnlyAPageOfTheService) {
  LinkRig rig;
  EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("Cirrodex - Add HTML Forecast URL"));
  EXPECT_EQ(rig.window.size(), QSize(316, 201));
  EXPECT_EQ(rig.window.address_box()->text(), QStringLiteral("http://"));
  rig.window.show();
  EXPECT_EQ(rig.window.address_box()->text(), QStringLiteral("n/a")) << "the missing marker";

  rig.window.address_box()->setText(QStringLiteral("http://www.weather.gov/"));
  QTest::mouseClick(rig.window.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(rig.window.isVisible());
  EXPECT_EQ(rig.log.entries, std::vector<std::string>{"message: " + std::string(kLinkNotOfService)});

  rig.log.clear();
  const QString page = QStringLiteral("https://www.wunderground.com/hourly/us/al/tuscaloosa");
  rig.window.address_box()->setText(page);
  QTest::mouseClick(rig.window.ok_button(), Qt::LeftButton);
  EXPECT_FALSE(rig.window.isVisible());
  EXPECT_EQ(rig.settings.get("htmlforecasturl"), page.toStdString());
  EXPECT_EQ(rig.log.entries,
            (std::vector<std::string>{"tagged request: " + page.toStdString(), "open: " + page.toStdString()}));

  rig.window.show();
  EXPECT_EQ(rig.window.address_box()->text(), page);
  rig.log.clear();
  QTest::mouseClick(rig.window.browse_button(), Qt::LeftButton);
  EXPECT_EQ(rig.log.entries, std::vector<std::string>{"open: https://www.wunderground.com"});
  QTest::mouseClick(rig.window.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(rig.window.isVisible());
}

}  // namespace
}  // namespace cirrodex
