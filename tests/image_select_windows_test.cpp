// The image selector, the user's cam and radar windows and the radar area
// dialog as the user meets them: titles and sizes, a search and a pick
// through the real widgets, the selector destroyed on closing, the tree
// following an added cam at once. With CIRRODEX_SCREENSHOTS set to a
// folder, each window is saved there as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/image_selection.h"
#include "images/catalogue.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/memory_settings_store.h"
#include "resources/builtin.h"

namespace cirrodex {
namespace {

void save_screenshot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("CIRRODEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

void deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct Rig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host, KeyCheck::Strict};
  fakes::FakeDataFiles files{log};
  fakes::FakeHttpTransfer ick{log, "ickHTTP2", &files};
  fakes::FakeHttpTransfer nm{log, "NMHTTP2"};
  fakes::FakeShell shell{log};
  std::string received, automatic;
  int timeout = 240000;
  ImageWindowLogic window{{settings, host, files, ick, nm}, {received, automatic, timeout}};
  Services services{*builtin_resource("SERVICES", "CONF")};
  CatalogueOpener opener{{services, host, shell, window}};
  ImageSelection selection{{settings, host, services, opener, window,
                            [this](std::string_view name) { log.add("sound: " + std::string(name)); }}};

  Rig() {
    for (const char* name : {"TSelectState_dlg", "TDlgAddUserCam", "TfrmUserRadar"})
      EXPECT_TRUE(selection.create_window(name)) << name;
    EXPECT_FALSE(selection.create_window("TfrmImage"));
  }
  std::string get(std::string_view key) { return store.read("Settings", key).value_or("n/a"); }
};

QTreeWidgetItem* item_named(TfrmImageSelect& selector, const QString& caption) {
  const QList<QTreeWidgetItem*> found =
      selector.tree()->findItems(caption, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

TEST(ImageSelectorWindow, OpensAtItsSizeWithTheWholeTreeAndIsDestroyedOnClosing) {
  Rig r;
  r.window.hidden_fetch = true;
  r.selection.open_view();
  TfrmImageSelect* selector = r.selection.selector();
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->isVisible());
  EXPECT_FALSE(r.window.hidden_fetch) << "a view shows what it fetches";
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Cirrodex - Image Selection"));
  EXPECT_EQ(selector->size(), QSize(573, 365));
  EXPECT_EQ(selector->total_label()->text(), QStringLiteral("Total images available above: 175"));
  EXPECT_EQ(selector->tree()->topLevelItemCount(), 27);
  EXPECT_EQ(selector->tree()->topLevelItem(0)->text(0), QStringLiteral("None"));
  // Every control inside the window, the tree and the buttons apart.
  for (QWidget* w : {static_cast<QWidget*>(selector->okay_button()), static_cast<QWidget*>(selector->total_label())})
    EXPECT_TRUE(selector->rect().contains(w->geometry())) << w->objectName().toStdString();
  EXPECT_FALSE(selector->tree()->geometry().intersects(selector->okay_button()->geometry()));
  save_screenshot(*selector, "image-selector");

  selector->resize(800, 500);
  EXPECT_EQ(selector->tree()->width(), 800 - 244);
  EXPECT_EQ(selector->tree()->height(), 500 - 40);

  selector->close();
  deferred_deletes();
  EXPECT_EQ(r.selection.selector(), nullptr);
  EXPECT_EQ(r.log.entries, std::vector<std::string>{"sound: sOkay"});
}

TEST(ImageSelectorWindow, FindAndNextSelectThroughTheRealWidgets) {
  Rig r;
  r.selection.open_view();
  TfrmImageSelect& s = *r.selection.selector();
  QTest::keyClicks(s.search_box(), "us radar image - purdue");
  QTest::mouseClick(s.find_button(), Qt::LeftButton);
  ASSERT_NE(s.tree()->currentItem(), nullptr);
  EXPECT_EQ(s.tree()->currentItem()->text(0), QStringLiteral("US Radar Image - Purdue"));
  EXPECT_TRUE(s.tree()->currentItem()->isSelected());
  EXPECT_EQ(s.total_label()->text(), QStringLiteral("Total images available above: 175 175"));
  save_screenshot(s, "image-selector-found");

  s.search_box()->setText(QStringLiteral("- details about the image above"));
  QTest::mouseClick(s.find_button(), Qt::LeftButton);
  QTreeWidgetItem* first = s.tree()->currentItem();
  QTest::mouseClick(s.next_button(), Qt::LeftButton);
  EXPECT_NE(s.tree()->currentItem(), first);
  EXPECT_EQ(s.tree()->currentItem()->text(0), QStringLiteral("- details about the image above"));

  s.search_box()->setText(QStringLiteral("Radar"));
  QTest::mouseClick(s.find_button(), Qt::LeftButton);
  EXPECT_EQ(
      r.log.with_prefix("message: "),
      std::vector<std::string>{"message: Sorry, \"Radar\" was not found. Please try to find it in the treeview."});
  s.close();
}

TEST(ImageSelectorWindow, APickInModeWKeepsTheImageAndHandsItsCaptionBack) {
  Rig r;
  std::vector<std::string> handed;
  r.selection.open_pick("w", [&](std::string caption) { handed.push_back(std::move(caption)); });
  TfrmImageSelect* s = r.selection.selector();
  ASSERT_NE(s, nullptr);
  QTreeWidgetItem* flood = item_named(*s, QStringLiteral("U.S. Flood Threat"));
  ASSERT_NE(flood, nullptr);
  s->tree()->setCurrentItem(flood);
  QTest::mouseClick(s->okay_button(), Qt::LeftButton);
  EXPECT_EQ(r.get("AutoWallpaper"), r.services.url("wpc", "/qpf/94ewbg.gif"));
  EXPECT_EQ(r.get("AutoWallpaperCap"), "U.S. Flood Threat");
  EXPECT_EQ(handed, std::vector<std::string>{"U.S. Flood Threat"});
  EXPECT_TRUE(r.ick.requests().empty()) << "a pick fetches nothing";
  deferred_deletes();
  EXPECT_EQ(r.selection.selector(), nullptr) << "Okay closes the selector";
}

TEST(ImageSelectorWindow, RegionalStateRadarInAPickOpensTheRadarDialogForThatImage) {
  Rig r;
  std::string handed;
  r.selection.open_pick("w2", [&](std::string caption) { handed = std::move(caption); });
  TfrmImageSelect* s = r.selection.selector();
  QTreeWidgetItem* regional = item_named(*s, QStringLiteral("Regional/State Radar"));
  ASSERT_NE(regional, nullptr);
  s->tree()->scrollToItem(regional);
  QTest::mouseClick(s->tree()->viewport(), Qt::LeftButton, {}, s->tree()->visualItemRect(regional).center());
  TSelectState_dlg* dialog = r.selection.radar_area_dialog();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->logic().wallpaper_mode());
  dialog->state_list()->setCurrentText(QStringLiteral("WT-Texas - West"));
  QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(r.get("AutoWallpaperCap2"), "Regional/State Radar=WT");
  EXPECT_EQ(handed, "Regional/State Radar=WT");
  EXPECT_TRUE(r.ick.requests().empty());
  s->close();
}

TEST(UserCamWindow, AddingACamShowsItInTheOpenSelectorAtOnce) {
  Rig r;
  r.selection.open_view();
  TDlgAddUserCam* cams = r.selection.cam_window();
  ASSERT_NE(cams, nullptr);
  EXPECT_EQ(cams->windowTitle(), QStringLiteral("Add/Delete a Web Cam"));
  EXPECT_EQ(cams->size(), QSize(318, 245));
  TfrmImageSelect* s = r.selection.selector();
  QTreeWidgetItem* add_remove = item_named(*s, QStringLiteral("Add/Remove Your Own Weather Cams"));
  ASSERT_NE(add_remove, nullptr);
  s->tree()->expandAll();
  s->tree()->scrollToItem(add_remove);
  QTest::mouseClick(s->tree()->viewport(), Qt::LeftButton, {}, s->tree()->visualItemRect(add_remove).center());
  ASSERT_TRUE(cams->isVisible());
  EXPECT_EQ(cams->address_box()->text(), QStringLiteral("http://"));
  EXPECT_EQ(cams->add_button()->cursor().shape(), Qt::PointingHandCursor);
  save_screenshot(*cams, "user-cam-window");

  cams->address_box()->setText(QStringLiteral("http://cams.test/harbour.jpg"));
  QTest::keyClick(cams->address_box(), Qt::Key_Return);  // "&Add Cam" is the default button
  EXPECT_FALSE(cams->isVisible());
  EXPECT_EQ(r.get("usercam1"), "http://cams.test/harbour.jpg");
  QTreeWidgetItem* cam = item_named(*s, QStringLiteral("http://cams.test/harbour.jpg"));
  ASSERT_NE(cam, nullptr) << "the open selector's tree was built again";
  EXPECT_EQ(cam->parent()->text(0), QStringLiteral("Your weather cams"));
  EXPECT_EQ(s->total_label()->text(), QStringLiteral("Total images available above: 176"));

  // Shown again: the field is reset and the list holds the cam; deleting it
  // takes it out of the tree too.
  cams->hide();
  cams->address_box()->setText(QStringLiteral("left over"));
  cams->show();
  EXPECT_EQ(cams->address_box()->text(), QStringLiteral("http://"));
  ASSERT_EQ(cams->cam_list()->count(), 1);
  cams->cam_list()->setCurrentIndex(0);
  QTest::mouseClick(cams->delete_button(), Qt::LeftButton);
  EXPECT_EQ(r.get("usercam1"), "");
  EXPECT_EQ(cams->cam_list()->count(), 0);
  EXPECT_EQ(item_named(*s, QStringLiteral("http://cams.test/harbour.jpg")), nullptr);
  EXPECT_TRUE(cams->isVisible()) << "deleting keeps the window";
  s->close();
}

TEST(UserCamWindow, EscapeIsCancel) {
  Rig r;
  TDlgAddUserCam* cams = r.selection.cam_window();
  cams->show();
  QTest::keyClick(cams, Qt::Key_Escape);
  EXPECT_FALSE(cams->isVisible());
  EXPECT_EQ(r.log.entries, std::vector<std::string>{"sound: sCancel"});
}

TEST(UserRadarWindow, AddAndDeleteThroughTheWidgets) {
  Rig r;
  TfrmUserRadar* radars = r.selection.radar_window();
  ASSERT_NE(radars, nullptr);
  EXPECT_EQ(radars->windowTitle(), QStringLiteral("Define your own Satellite/Radar Image locations"));
  EXPECT_EQ(radars->size(), QSize(401, 287));
  radars->show();
  EXPECT_EQ(radars->name_box()->text(), QString());
  EXPECT_EQ(radars->address_box()->text(), QStringLiteral("http://"));
  save_screenshot(*radars, "user-radar-window");

  radars->name_box()->setText(QStringLiteral("X"));
  radars->address_box()->setText(QStringLiteral("http://radar.test/local.gif"));
  QTest::mouseClick(radars->add_button(), Qt::LeftButton);
  EXPECT_TRUE(radars->isVisible()) << "a one-letter name is refused";
  EXPECT_EQ(r.log.with_prefix("message: "), std::vector<std::string>{"message: " + std::string(kRadarNameMessage)});
  radars->name_box()->setText(QStringLiteral("Local"));
  QTest::mouseClick(radars->add_button(), Qt::LeftButton);
  EXPECT_FALSE(radars->isVisible());
  EXPECT_EQ(r.get("userrad1"), "http://radar.test/local.gif");
  EXPECT_EQ(r.get("userrad1n"), "Local");

  radars->show();
  ASSERT_EQ(radars->radar_list()->count(), 1);
  EXPECT_EQ(radars->radar_list()->itemText(0), QStringLiteral("Local"));
  radars->radar_list()->setCurrentIndex(0);
  QTest::mouseClick(radars->delete_button(), Qt::LeftButton);
  EXPECT_EQ(r.get("userrad1"), "");
  EXPECT_EQ(r.get("userrad1n"), "");
  EXPECT_EQ(radars->radar_list()->count(), 0);
  radars->hide();
}

TEST(RadarAreaWindow, ListsSortedTheChoiceFetchedAndShownAgainNextTime) {
  Rig r;
  r.selection.open_radar_area();
  TSelectState_dlg* dialog = r.selection.radar_area_dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Radar Area Coverage"));
  EXPECT_EQ(dialog->size(), QSize(313, 172));
  ASSERT_EQ(dialog->state_list()->count(), 53);
  ASSERT_EQ(dialog->region_list()->count(), 8);
  EXPECT_EQ(dialog->state_list()->itemText(0), QStringLiteral("AL-Alabama"));
  EXPECT_EQ(dialog->region_list()->itemText(0), QStringLiteral("None"));
  EXPECT_EQ(dialog->state_list()->currentText(), QStringLiteral("None"));
  EXPECT_EQ(dialog->region_list()->currentText(), QStringLiteral("None"));
  save_screenshot(*dialog, "radar-area-dialog");

  QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible()) << "None twice is refused";
  EXPECT_EQ(r.log.with_prefix("message: "), std::vector<std::string>{"message: " + std::string(kRadarNoneMessage)});

  dialog->state_list()->setCurrentIndex(dialog->state_list()->findText(QStringLiteral("DC-Maryland")));
  QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_EQ(r.ick.requests().size(), 1u);
  EXPECT_EQ(r.ick.requests()[0].url, *radar_area_address(r.services, "DC"));
  EXPECT_EQ(r.window.request.title, "Cirrodex - Maryland" + std::string(kRadarCredit));

  r.selection.open_radar_area();
  EXPECT_EQ(dialog->state_list()->currentText(), QStringLiteral("DC-Maryland"));
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace cirrodex
