// do_image over the real transfer component against a local HTTP server
// (tests/support/http_server.py serving tests/data/images): a picture
// arrives in the data folder and shows; an error page, a web page under an
// image name, a server that stalls past the time-out and an abort in the
// middle each end with their texts, and leave no picture behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "images/image_window.h"
#include "platform/curl_http.h"
#include "platform/data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/memory_settings_store.h"
#include "support/fake_image_view.h"
#include "support/local_server.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;

class ImageFetchServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testing::LocalServer;
    server_->start({"--files", std::string(CIRRODEX_TEST_DATA) + "/images"});
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(server_->port(), 0) << server_->why();
    dir_ = fs::path(::testing::TempDir()) / ("image-fetch-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);  // the data folder
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // One do_image of a path on the server; during runs between the
  // transfer's rounds once bytes have arrived.
  void fetch(const std::string& path, const std::string& local, int timeout_ms = 10000,
             std::function<void(ImageWindowLogic&, CurlHttpTransfer&)> during = {}) {
    ImageWindowLogic* logic_ptr = nullptr;
    CurlHttpTransfer* ick_ptr = nullptr;
    bool fired = false;
    const auto bytes_arrived = [&] {
      for (const std::string& e : log_.entries)
        if (e.find(" bytes transferred...") != std::string::npos) return true;
      return false;
    };
    CurlHttpTransfer ick([&] {
      if (during && !fired && logic_ptr != nullptr && bytes_arrived()) {
        fired = true;
        during(*logic_ptr, *ick_ptr);
      }
    });
    ick_ptr = &ick;
    CurlHttpTransfer nm({});
    int timeout = timeout_ms;
    ImageWindowLogic logic({settings_, host_, files_, ick, nm}, {received_, automatic_, timeout});
    logic_ptr = &logic;
    logic.set_view(&view_);
    logic.request = {"http://127.0.0.1:" + std::to_string(server_->port()) + path, "Cirrodex - test", local};
    log_.clear();
    logic.do_image();
  }
  std::vector<std::string> statuses() const { return log_.with_prefix("status: "); }

  static testing::LocalServer* server_;
  fs::path dir_, old_;
  fakes::CallLog log_;
  fakes::FakeHost host_{log_};
  fakes::MemorySettingsStore store_;
  Settings settings_{store_, host_};
  FolderDataFiles files_;
  std::string received_, automatic_;
  testing::FakeImageView view_{log_};
};

testing::LocalServer* ImageFetchServerTest::server_ = nullptr;

TEST_F(ImageFetchServerTest, APictureArrivesInTheDataFolderAndShows) {
  fetch("/files/animated.gif", "rad.gif");
  const auto s = statuses();
  EXPECT_EQ(s.front(), "status: Starting download...");
  EXPECT_THAT(s, Contains("status: Looking up IP address..."));
  EXPECT_THAT(s, Contains("status: Connecting..."));
  EXPECT_THAT(s, Contains("status: Waiting for server response..."));
  EXPECT_THAT(s, Contains("status: Received response..."));
  EXPECT_THAT(s, Contains("status: 129 of 129 bytes transferred..."));
  EXPECT_THAT(s, Contains("status: Download complete..."));
  EXPECT_EQ(s.back(), "status: Thank you for using Cirrodex...");
  EXPECT_TRUE(view_.visible);
  ASSERT_NE(view_.image(), nullptr);
  EXPECT_TRUE(view_.image()->animated());
  EXPECT_TRUE(fs::exists(dir_ / "rad.gif"));
}

TEST_F(ImageFetchServerTest, AnErrorPageIsAFailedGet) {
  fetch("/404", "rad.gif");
  const auto s = statuses();
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(s.end() - 3, s.end()),
            (std::vector<std::string>{"status: Error:404 Not Found", "status: Error getting image...",
                                      "status: Get cancelled..."}));
  EXPECT_FALSE(view_.visible);
  EXPECT_FALSE(fs::exists(dir_ / "rad.gif"));
}

TEST_F(ImageFetchServerTest, AWebPageUnderAnImageNameEndsInTheLoadingError) {
  fetch("/page/rad.gif", "rad.gif");
  const auto s = statuses();
  EXPECT_EQ(std::vector<std::string>(s.end() - 3, s.end()),
            (std::vector<std::string>{"status: Image retrieved...", "status: Preparing image for display...",
                                      "status: Error in loading image..."}));
  EXPECT_FALSE(view_.visible);
  EXPECT_EQ(received_, "");
}

TEST_F(ImageFetchServerTest, AServerThatStallsIsCutOffByTheTimeOut) {
  fetch("/stall", "stall.gif", 300);
  const auto s = statuses();
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[s.size() - 3].rfind("status: Error:Timeout was reached", 0), 0u) << s[s.size() - 3];
  EXPECT_EQ(s[s.size() - 2], "status: Error getting image...");
  EXPECT_FALSE(fs::exists(dir_ / "stall.gif"));
}

TEST_F(ImageFetchServerTest, AnAbortInTheMiddleEndsTheGetAndLeavesNoPartOfTheFile) {
  fetch("/slow-files/progressive.jpg", "p.jpg", 10000, [](ImageWindowLogic&, CurlHttpTransfer& ick) { ick.abort(); });
  const auto s = statuses();
  EXPECT_THAT(s, Contains("status: Error:Connection Aborted"));
  EXPECT_EQ(s.back(), "status: Get cancelled...");
  EXPECT_FALSE(fs::exists(dir_ / "p.jpg"));
  std::size_t others = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.is_regular_file()) ++others;
  EXPECT_EQ(others, 0u) << "nor the part of it that had arrived";
}

TEST_F(ImageFetchServerTest, AbortingAllTransfersLeavesThePictureToComeButTheExitEndsItQuietly) {
  // The abort command aborts the second component only.
  fetch("/slow-files/progressive.jpg", "p.jpg", 10000,
        [](ImageWindowLogic& logic, CurlHttpTransfer&) { logic.abort_second_component(); });
  EXPECT_EQ(statuses().back(), "status: Thank you for using Cirrodex...");
  EXPECT_TRUE(fs::exists(dir_ / "p.jpg"));
  fs::remove(dir_ / "p.jpg");

  fetch("/slow-files/progressive.jpg", "p.jpg", 10000,
        [](ImageWindowLogic& logic, CurlHttpTransfer&) { logic.close_program(); });
  EXPECT_THAT(statuses(), Not(Contains("status: Error getting image...")));
  EXPECT_THAT(log_.entries, Not(Contains("view: show")));
  EXPECT_FALSE(fs::exists(dir_ / "p.jpg"));
}

}  // namespace
}  // namespace cirrodex
