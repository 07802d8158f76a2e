#pragma once
// An image window that records what the logic asks of it.
//   view: caption TEXT | view: reset | view: pass WxH | view: image WxH FORMAT
//   view: show | view: hide | view: maximized yes|no | view: white sheet on|off
//   view: check maximize yes|no | view: check speed N | view: speed N
//   view: busy on|off | view: clear | view: main window restored

#include <memory>
#include <string>

#include "images/image_window.h"
#include "platform/fakes/call_log.h"

namespace cirrodex::testing {

class FakeImageView final : public ImageView {
 public:
  explicit FakeImageView(fakes::CallLog& log) : log_(log) {}

  void set_caption(const std::string& title) override {
    caption = title;
    log_.add("view: caption " + title);
  }
  void reset_size() override { log_.add("view: reset"); }
  void show_pass(const Picture& p) override {
    ++passes;
    log_.add("view: pass " + size(p));
  }
  void set_image(std::unique_ptr<LoadedImage> image) override {
    static constexpr const char* kNames[] = {"GIF", "JPEG", "BMP", "PNG", "?"};
    log_.add("view: image " + size(image->picture()) + " " + kNames[static_cast<int>(image->format)]);
    image_ = std::move(image);
  }
  const LoadedImage* image() const override { return image_.get(); }
  void clear_image() override {
    image_.reset();
    log_.add("view: clear");
  }
  void show_window() override {
    visible = true;
    log_.add("view: show");
  }
  void hide_window() override {
    visible = false;
    log_.add("view: hide");
  }
  void set_maximized(bool on) override { log_.add(std::string("view: maximized ") + (on ? "yes" : "no")); }
  void set_white_sheet(bool on) override {
    white = on;
    log_.add(std::string("view: white sheet ") + (on ? "on" : "off"));
  }
  void check_maximize_choice(bool yes) override {
    log_.add(std::string("view: check maximize ") + (yes ? "yes" : "no"));
  }
  void check_speed(int percent) override { log_.add("view: check speed " + std::to_string(percent)); }
  void set_animation_speed(int percent) override { log_.add("view: speed " + std::to_string(percent)); }
  void set_busy(bool busy) override { log_.add(std::string("view: busy ") + (busy ? "on" : "off")); }
  void restore_main_window() override { log_.add("view: main window restored"); }

  std::string caption;
  bool visible = false;
  bool white = false;
  int passes = 0;

 private:
  static std::string size(const Picture& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }
  fakes::CallLog& log_;
  std::unique_ptr<LoadedImage> image_;
};

}  // namespace cirrodex::testing
