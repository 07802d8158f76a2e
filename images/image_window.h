#pragma once
// The image window's logic (TfrmImage): do_image, the one fetch every
// picture of the program goes through, with its steps, flags and status
// texts; the events of the image transfer ickHTTP2 and of the second
// component NMHTTP2 (the catalogue's tagged requests); the window's part of
// aborting all transfers; showing, closing, maximize on open, the
// animation speed and Save As File. The window itself is a port
// (ImageView), so every step can be followed on fakes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "images/image_file.h"
#include "platform/data_files.h"
#include "platform/host.h"
#include "platform/http.h"
#include "platform/settings.h"

namespace cirrodex {

// Set by the caller before do_image.
struct ImageRequest {
  std::string address;
  std::string title;       // the window's caption for this picture
  std::string local_file;  // a bare name in the data folder; its extension picks the decoder
};

// What the logic asks of the window.
class ImageView {
 public:
  virtual ~ImageView() = default;
  virtual void set_caption(const std::string& title) = 0;
  // The picture at the top left and the window 332 x 316 pixels in the
  // normal state, repainted.
  virtual void reset_size() = 0;
  // A pass of a progressive JPEG, painted while the rest decodes.
  virtual void show_pass(const Picture& picture) = 0;
  // The picture now shown (an animated GIF starts at the file's own pace).
  virtual void set_image(std::unique_ptr<LoadedImage> image) = 0;
  virtual const LoadedImage* image() const = 0;
  virtual void clear_image() = 0;
  // Shows the window (its show handler runs when it was hidden), brings it
  // to the front and repaints.
  virtual void show_window() = 0;
  virtual void hide_window() = 0;
  virtual void set_maximized(bool maximized) = 0;
  // On: no maximize button, a white background; off: both as usual (black).
  virtual void set_white_sheet(bool on) = 0;
  virtual void check_maximize_choice(bool yes) = 0;
  virtual void check_speed(int percent) = 0;
  // An animated picture's speed in percent of its own pace.
  virtual void set_animation_speed(int percent) = 0;
  virtual void set_busy(bool busy) = 0;
  // The main window back to its normal (restored) state.
  virtual void restore_main_window() = 0;
};

struct ImageWindowPorts {
  Settings& settings;
  Host& host;
  DataFiles& files;
  HttpTransfer& ickHTTP2;  // the pictures
  HttpTransfer& NMHTTP2;   // tagged one-off requests
};

// What the main window owns and the image window shares.
struct ImageWindowShared {
  std::string& received;               // "Y" once a transfer has ended well
  const std::string& automatic_fetch;  // "y" while an automatic operation runs
  const int& timeout_ms;               // the connection time-out
};

inline constexpr std::string_view kAgentImages = "Cirrodex ickHTTP Control";

class ImageWindowLogic {
 public:
  ImageWindowLogic(ImageWindowPorts ports, ImageWindowShared shared);
  ImageWindowLogic(const ImageWindowLogic&) = delete;
  ImageWindowLogic& operator=(const ImageWindowLogic&) = delete;

  void set_view(ImageView* view) { view_ = view; }
  // The proxy of ickHTTP2 when ProxyUse is "y" (the main window's
  // components hold it); the desktop's proxy otherwise.
  std::function<ProxySettings()> proxy_in_use;
  // Plays an interface sound when playsounds is "y".
  std::function<void(std::string_view name)> play_sound;

  ImageRequest request;
  // The automatic wallpaper's fetch: loaded but not shown, and the
  // received flag is left for the caller.
  bool hidden_fetch = false;

  // Fetch, load and show the request's picture; returns when done.
  void do_image();
  // A GET on NMHTTP2 with its events; every failure is ignored.
  void tagged_request(const std::string& url, std::string_view referer);
  // Abort all transfers: NMHTTP2 is aborted (with its pause), and after
  // the main window's texts the current picture's file is deleted.
  void abort_second_component();
  void remove_image_file();
  // The show handler: MaxOpenImage maximizes.
  void on_show();
  // "&Yes" / "&No" under "&Maximize on open".
  void choose_maximize_on_open(bool yes);
  void close_window();
  // "&Speed" > "&50%" ... "&800%".
  void choose_speed(int percent);
  // "Save As &File..." once a name was chosen.
  void save_as(const std::string& path);
  // "Save As &Wallpaper" first takes a picture of the window for a title
  // that holds "WeatherBank" after its first character.
  static bool needs_window_capture(std::string_view title);
  // At exit: both components are aborted and nothing more is shown.
  void close_program();
  // Before the fetch of a white-sheet entry: no maximize button, white
  // background (closing the window gives both back).
  void use_white_sheet() {
    if (view_ != nullptr) view_->set_white_sheet(true);
  }
  void clear_received_flag() { shared_.received.clear(); }
  // The wallpaper forgets its download's names once it is done.
  void clear_file_names() {
    request.local_file.clear();
    upper_.clear();
  }
  // The picture the window holds now (shown or, after a hidden fetch, not).
  const LoadedImage* shown_image() const { return view_ != nullptr ? view_->image() : nullptr; }

  const std::string& upper_file_name() const { return upper_; }
  const std::string& content_length() const { return content_length_; }

 private:
  class ImageEvents;
  class LinkEvents;
  friend class ImageEvents;
  friend class LinkEvents;
  // Step 6 after "Preparing image for display...": false when the picture
  // could not be loaded.
  bool load_and_show();

  class ImageEvents final : public HttpEvents {
   public:
    explicit ImageEvents(ImageWindowLogic& w) : w_(w) {}
    void on_start() override;
    void on_status(const std::string& text) override;
    void on_header(const std::string& field, const std::string& value) override;
    void on_transfer(std::int64_t bytes_so_far, std::string_view piece) override;
    void on_end() override;
    void on_error(int code, const std::string& description) override;

   private:
    ImageWindowLogic& w_;
  };
  class LinkEvents final : public HttpEvents {
   public:
    explicit LinkEvents(ImageWindowLogic& w) : w_(w) {}
    void on_start() override;
    void on_status(const std::string& text) override;
    void on_connected(const std::string& description) override;
    void on_redirect(const std::string& location) override;
    void on_reply(int status, const std::string& reason) override;
    void on_header(const std::string& field, const std::string& value) override;
    void on_transfer(std::int64_t bytes_so_far, std::string_view piece) override;
    void on_end() override;
    void on_error(int code, const std::string& description) override;
    void on_disconnected(const std::string& description) override;

   private:
    ImageWindowLogic& w_;
    std::string expected_;
  };

  Settings& settings_;
  Host& host_;
  DataFiles& files_;
  HttpTransfer& ick_;
  HttpTransfer& nm_;
  ImageWindowShared shared_;
  ImageView* view_ = nullptr;
  std::string upper_;
  std::string content_length_;
  bool closed_ = false;
  ImageEvents image_events_{*this};
  LinkEvents link_events_{*this};
};

}  // namespace cirrodex
