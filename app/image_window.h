#pragma once
// TfrmImage, the one image window: the picture at the top left on black
// (white for the white-sheet entries), scroll bars when it is larger than
// the window, and its menus (Options, Animation, Help). It is the view of
// ImageWindowLogic, which does the fetching, loading and commands. An
// animated GIF plays on a timer at the chosen speed; the next frame is
// decoded right after the current one is shown, so the decoding hides in
// the frame's delay and only two frames are ever held as pictures.

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QPrinter>
#include <QScrollArea>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "images/image_window.h"
#include "platform/host.h"

namespace cirrodex {

class PictureArea;

class TfrmImage final : public QMainWindow, public ImageView {
 public:
  // main_window: the window restored when this one closes.
  TfrmImage(ImageWindowLogic& logic, Host& host, QWidget* main_window, std::function<void()> open_help,
            QWidget* parent = nullptr);
  ~TfrmImage() override;

  // ImageView
  void set_caption(const std::string& title) override;
  void reset_size() override;
  void show_pass(const Picture& picture) override;
  void set_image(std::unique_ptr<LoadedImage> image) override;
  const LoadedImage* image() const override { return image_.get(); }
  void clear_image() override;
  void show_window() override;
  void hide_window() override;
  void set_maximized(bool maximized) override;
  void set_white_sheet(bool on) override;
  void check_maximize_choice(bool yes) override;
  void check_speed(int percent) override;
  void set_animation_speed(int percent) override;
  void set_busy(bool busy) override;
  void restore_main_window() override;

  // "Save As &Wallpaper": a title with "WeatherBank" after its first
  // character first makes "cirrodex.bmp" from a picture of the window
  // (moved to the screen's corner and sized to the picture); then the
  // wallpaper routine takes over.
  void save_as_wallpaper(const std::function<void()>& do_wallpaper);
  // The routine the menu item hands over to; the item is available once
  // there is one.
  void set_wallpaper_routine(std::function<void()> do_wallpaper);
  // "&Print" once the printer is chosen: the window's picture area at the
  // size it has on the screen, made smaller only to fit the page.
  std::string print_picture(QPrinter& printer);

  // The frame on the screen now; what an animation tick shows next.
  QImage shown_frame() const;
  // One tick of the animation timer (the timer calls it; so can a test).
  void next_frame();
  // The timer's wait for the frame shown, at the chosen speed; -1 when no
  // animation runs.
  int frame_interval_ms() const;
  int speed() const { return speed_; }
  bool white_sheet() const { return white_; }

  QAction* maximize_yes_item() const { return mnuYes; }
  QAction* maximize_no_item() const { return mnuNo; }
  QAction* save_file_item() const { return mnuSaveFile; }
  QAction* save_wallpaper_item() const { return mnuSaveWallpaper; }
  QAction* print_item() const { return mnuPrint; }
  QAction* close_item() const { return mnuClose; }
  QAction* speed_item(int percent) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_menus();
  void save_file_dialog();
  void print_dialog();
  void show_frame(const QImage& frame);
  void schedule_next();
  void prepare_next();

  ImageWindowLogic& logic_;
  Host& host_;
  QWidget* main_window_;
  std::function<void()> open_help_;
  std::function<void()> do_wallpaper_;
  QScrollArea* scroll_ = nullptr;
  PictureArea* picture_ = nullptr;
  std::unique_ptr<LoadedImage> image_;
  QImage next_;          // the animation's next frame, decoded ahead
  int shown_delay_ = 0;  // the shown frame's delay at the file's own pace
  bool has_next_ = false;
  int speed_ = 100;
  bool white_ = false;
  QTimer animation_;
  QAction *mnuYes = nullptr, *mnuNo = nullptr, *mnuSaveFile = nullptr, *mnuSaveWallpaper = nullptr, *mnuPrint = nullptr,
          *mnuClose = nullptr;
  std::map<int, QAction*> speeds_;
};

}  // namespace cirrodex
