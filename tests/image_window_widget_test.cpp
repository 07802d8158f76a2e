// TfrmImage, offscreen, over the image logic with fake transfers: the
// animation's frames and their timing at each speed, the menus' check
// marks, maximize on open for the first picture but not a second, the
// white sheet given back on closing, printing and the wallpaper capture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <filesystem>

#include "app/image_window.h"
#include "images/image_window.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"
#include "skins/picture.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/" + name).bytes.value_or("");
}

struct Rig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host};
  fakes::FakeDataFiles files{log};
  fakes::FakeHttpTransfer ick{log, "ickHTTP2", &files};
  fakes::FakeHttpTransfer nm{log, "NMHTTP2"};
  std::string received, automatic;
  int timeout = 1000;
  ImageWindowLogic logic{{settings, host, files, ick, nm}, {received, automatic, timeout}};
  QWidget main_window;
  TfrmImage window{logic, host, &main_window, {}};

  Rig() {
    ick.script_body("http://img.test/loop.gif", fixture("animated.gif"));
    ick.script_body("http://img.test/photo.jpg", fixture("baseline.jpg"));
    ick.script_body("http://img.test/still.gif", fixture("still.gif"));
    ick.script_body("http://img.test/radar.jpg", fixture("progressive.jpg"));
  }
  void fetch(const std::string& name, const std::string& title = "Cirrodex - test") {
    logic.request = {"http://img.test/" + name, title, name};
    logic.do_image();
  }
  QRgb pixel(int x, int y) const { return window.shown_frame().pixel(x, y); }
  std::vector<int> checked_speeds() const {
    std::vector<int> out;
    for (const int p : {50, 100, 200, 400, 800})
      if (window.speed_item(p)->isChecked()) out.push_back(p);
    return out;
  }
};

TEST(ImageWindowWidget, AnAnimatedGifPlaysFrameByFrameAtItsOwnPace) {
  Rig r;
  r.fetch("loop.gif");
  ASSERT_TRUE(r.window.isVisible());
  EXPECT_EQ(r.window.windowTitle(), QStringLiteral("Cirrodex - test"));
  EXPECT_EQ(r.pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(r.window.frame_interval_ms(), 100);
  r.window.next_frame();
  EXPECT_EQ(r.pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(r.window.frame_interval_ms(), 200) << "the second frame's own delay";
  r.window.next_frame();
  EXPECT_EQ(r.pixel(0, 0), 0xFF00FF00u);
  r.window.next_frame();
  EXPECT_EQ(r.pixel(1, 1), 0xFFFF0000u) << "the loop starts again";
}

TEST(ImageWindowWidget, TheSpeedDividesTheDelaysAndMovesTheCheckMark) {
  Rig r;
  r.fetch("loop.gif");
  EXPECT_EQ(r.checked_speeds(), std::vector<int>{100});
  const struct {
    int percent;
    int interval;
  } cases[] = {{50, 200}, {200, 50}, {400, 25}, {800, 12}, {100, 100}};
  for (const auto& c : cases) {
    r.window.speed_item(c.percent)->trigger();
    EXPECT_EQ(r.window.frame_interval_ms(), c.interval) << c.percent;
    EXPECT_EQ(r.checked_speeds(), std::vector<int>{c.percent});
  }
  r.window.speed_item(800)->trigger();
  r.window.next_frame();
  EXPECT_EQ(r.window.frame_interval_ms(), 25) << "the 200 ms frame eight times faster";

  // A JPEG does not move: only the mark follows.
  r.fetch("photo.jpg");
  r.window.speed_item(400)->trigger();
  EXPECT_EQ(r.window.frame_interval_ms(), -1);
  EXPECT_EQ(r.checked_speeds(), std::vector<int>{400});
}

TEST(ImageWindowWidget, MaximizeOnOpenAppliesWhenTheWindowAppearsNotToASecondImage) {
  Rig r;
  r.store.write("Settings", "MaxOpenImage", "y");
  r.fetch("still.gif");
  EXPECT_TRUE(r.window.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_TRUE(r.window.maximize_yes_item()->isChecked());
  r.fetch("photo.jpg");
  EXPECT_FALSE(r.window.windowState().testFlag(Qt::WindowMaximized)) << "the show handler runs only when it appears";
  EXPECT_EQ(r.window.size(), QSize(332, 316));

  r.window.maximize_no_item()->trigger();
  EXPECT_EQ(r.store.read("Settings", "MaxOpenImage"), "");
  r.window.close();
  r.fetch("still.gif");
  EXPECT_FALSE(r.window.windowState().testFlag(Qt::WindowMaximized));
}

TEST(ImageWindowWidget, TheWhiteSheetIsGivenBackWhenTheWindowCloses) {
  Rig r;
  r.logic.use_white_sheet();
  r.fetch("still.gif");
  EXPECT_TRUE(r.window.white_sheet());
  EXPECT_FALSE(r.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(r.files.exists("still.gif"));
  r.window.close_item()->trigger();
  EXPECT_FALSE(r.window.isVisible());
  EXPECT_FALSE(r.window.white_sheet());
  EXPECT_TRUE(r.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(r.files.exists("still.gif")) << "closing deletes the picture's file";
  EXPECT_TRUE(r.window.shown_frame().isNull());
  EXPECT_EQ(r.window.image(), nullptr);
}

TEST(ImageWindowWidget, SaveAsWallpaperWaitsForTheWallpaperRoutine) {
  Rig r;
  EXPECT_FALSE(r.window.save_wallpaper_item()->isEnabled());
  EXPECT_TRUE(r.window.save_file_item()->isEnabled());
  EXPECT_TRUE(r.window.print_item()->isEnabled());
  int handed_over = 0;
  r.window.set_wallpaper_routine([&] { ++handed_over; });
  EXPECT_TRUE(r.window.save_wallpaper_item()->isEnabled());
  r.fetch("photo.jpg");
  r.window.save_wallpaper_item()->trigger();
  EXPECT_EQ(handed_over, 1);
}

class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("image-window-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

TEST_F(InTempFolder, AWeatherBankTitleIsCapturedAsTheWallpaperBitmapFirst) {
  Rig r;
  int handed_over = 0;
  r.fetch("radar.jpg", "Arkansas Radar - Courtesy of WeatherBank, Inc.");
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
  r.window.save_as_wallpaper([&] { ++handed_over; });
  EXPECT_EQ(handed_over, 1);
  const PictureResult captured = load_picture_file("cirrodex.bmp");
  ASSERT_TRUE(captured.picture) << captured.error;
  EXPECT_EQ(captured.picture->width, r.window.centralWidget()->width());
  EXPECT_EQ(captured.picture->height, r.window.centralWidget()->height());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's text")) << "the clipboard is left alone";
  EXPECT_EQ(r.window.pos(), QPoint(0, 0));
  EXPECT_EQ(r.window.size(), QSize(64 + 10, 48 + 60)) << "the picture's size and room for the frame";
  EXPECT_TRUE(r.log.with_prefix("pause: 500").size() == 1);

  fs::remove("cirrodex.bmp");
  r.fetch("still.gif", "WeatherBank at the start");
  r.window.save_as_wallpaper([&] { ++handed_over; });
  EXPECT_EQ(handed_over, 2);
  EXPECT_FALSE(fs::exists("cirrodex.bmp"));
}

TEST_F(InTempFolder, PrintingPutsThePictureOnThePage) {
  Rig r;
  r.fetch("photo.jpg");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("picture.pdf"));
  EXPECT_EQ(r.window.print_picture(printer), "");
  const auto pdf = read_whole_file("picture.pdf");
  ASSERT_TRUE(pdf.bytes);
  EXPECT_EQ(pdf.bytes->substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.bytes->find("/Subtype /Image"), std::string::npos);
}

}  // namespace
}  // namespace cirrodex
