#include "images/image_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <stdexcept>

#include "images/gif_encoder.h"
#include "images/image_limits.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

// A saved picture goes where the user chose, over a file of that name; a
// failure part way leaves what was written.
bool write_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::close(fd) == 0;
}

}  // namespace

ImageWindowLogic::ImageWindowLogic(ImageWindowPorts ports, ImageWindowShared shared)
    : settings_(ports.settings),
      host_(ports.host),
      files_(ports.files),
      ick_(ports.ickHTTP2),
      nm_(ports.NMHTTP2),
      shared_(shared) {}

// --- ickHTTP2 ----------------------------------------------------------------
// After close_program() the events of a transfer still unwinding show nothing.

void ImageWindowLogic::ImageEvents::on_start() {
  if (!w_.closed_) w_.host_.show_status("Starting download...");
}

void ImageWindowLogic::ImageEvents::on_status(const std::string& text) {
  if (w_.closed_) return;
  std::string shown = text;
  if (text.find("Waiting for the") != std::string::npos)
    shown = "Waiting for server response...";
  else if (text.find("Successfully rec") != std::string::npos)
    shown = "Received response...";
  else if (text.find("Looking up IP") != std::string::npos)
    shown = "Looking up IP address...";
  else if (text.find("Connecting to the sock") != std::string::npos)
    shown = "Connecting...";
  w_.host_.show_status(shown);
  w_.host_.pause(10);
}

void ImageWindowLogic::ImageEvents::on_header(const std::string& field, const std::string& value) {
  if (text::upper(field) == "CONTENT-LENGTH") w_.content_length_ = value;
}

void ImageWindowLogic::ImageEvents::on_transfer(std::int64_t bytes_so_far, std::string_view) {
  if (w_.closed_) return;
  const std::string n = std::to_string(bytes_so_far);
  w_.host_.show_status(w_.content_length_.size() < 2 ? n + " bytes transferred..."
                                                     : n + " of " + w_.content_length_ + " bytes transferred...");
}

void ImageWindowLogic::ImageEvents::on_end() {
  if (w_.closed_) return;
  w_.host_.show_status("Download complete...");
  w_.shared_.received = "Y";
}

void ImageWindowLogic::ImageEvents::on_error(int, const std::string& description) {
  if (w_.closed_) return;
  w_.host_.beep();
  w_.host_.show_status("Error:" + description);
  w_.host_.pause(3000);
}

// --- NMHTTP2 ----------------------------------------------------------------

void ImageWindowLogic::LinkEvents::on_start() {
  expected_.clear();
  if (!w_.closed_) w_.host_.show_status("Sending request...");
}

void ImageWindowLogic::LinkEvents::on_status(const std::string& text) {
  if (w_.closed_) return;
  // The host name has been looked up once the connection is being made,
  // and the request has gone out once the answer is awaited.
  if (text.find("Connecting to the sock") != std::string::npos)
    w_.host_.show_status("Host resolved...");
  else if (text.find("Waiting for the") != std::string::npos)
    w_.host_.show_status("Packet sent...");
}

void ImageWindowLogic::LinkEvents::on_connected(const std::string&) {
  if (!w_.closed_) w_.host_.show_status("Connected...");
}

void ImageWindowLogic::LinkEvents::on_redirect(const std::string&) {
  if (!w_.closed_) w_.host_.show_status("Redirected...");
}

void ImageWindowLogic::LinkEvents::on_reply(int status, const std::string& reason) {
  if (w_.closed_) return;
  w_.host_.show_status("Status = " + std::to_string(status) + (reason.empty() ? "" : " " + reason));
  if (status == 401 || status == 407) w_.host_.show_status("Authentication needed...");
  if (status == 200) {
    w_.shared_.received = "Y";
  } else if (status > 0) {
    w_.host_.show_status("HTTP Reply # " + std::to_string(status));
    w_.host_.pause(1000);
  }
}

void ImageWindowLogic::LinkEvents::on_header(const std::string& field, const std::string& value) {
  if (text::upper(field) == "CONTENT-LENGTH") expected_ = value;
}

void ImageWindowLogic::LinkEvents::on_transfer(std::int64_t bytes_so_far, std::string_view) {
  if (w_.closed_) return;
  const std::string b = std::to_string(bytes_so_far);
  const auto total = text::to_integer(expected_);
  w_.host_.show_status(!total || *total <= 0 ? b + " bytes retrieved..."
                                             : b + " of " + std::to_string(*total) + " bytes retrieved...");
}

void ImageWindowLogic::LinkEvents::on_end() {
  if (w_.closed_) return;
  w_.host_.show_status("Get Succeeded");
  w_.shared_.received = "Y";
}

void ImageWindowLogic::LinkEvents::on_error(int code, const std::string&) {
  if (w_.closed_) return;
  if (code == kErrorHostNotFound)
    w_.host_.show_status("Invalid host...");
  else if (code == kErrorCannotConnect)
    w_.host_.show_status("Connection Failed...");
  w_.host_.show_status("Get Failed");
  w_.host_.beep();
  w_.host_.pause(1500);
}

void ImageWindowLogic::LinkEvents::on_disconnected(const std::string&) {
  if (!w_.closed_) w_.host_.show_status("Disconnected...");
}

// --- do_image ----------------------------------------------------------------

void ImageWindowLogic::do_image() {
  if (closed_) return;
  shared_.received.clear();
  HttpRequest get;
  get.url = request.address;
  get.local_file = request.local_file;
  get.user_agent = kAgentImages;
  get.timeout_ms = shared_.timeout_ms;
  get.proxy.mode = ProxySettings::Mode::System;
  if (settings_.flag("ProxyUse") && proxy_in_use) get.proxy = proxy_in_use();
  content_length_.clear();
  bool fetched = true;
  try {
    ick_.get(get, image_events_);
  } catch (const std::exception&) {
    if (closed_) return;
    fetched = false;
    host_.beep();
    host_.show_status("Error getting image...");
    host_.pause(2500);
    if (shared_.received != "Y") host_.show_status("Get cancelled...");
  }
  if (fetched) {
    if (closed_) return;
    host_.show_status("Image retrieved...");
    if (shared_.received != "Y") {
      host_.show_status("Error retrieving image...(#E-mdi)");
      host_.pause(2500);
    } else {
      host_.show_status("Preparing image for display...");
      upper_ = text::upper(request.local_file);
      if (!load_and_show()) return;  // step 8 is skipped
    }
  }
  if (!hidden_fetch) shared_.received.clear();
}

bool ImageWindowLogic::load_and_show() {
  if (view_ != nullptr) view_->reset_size();
  ImageLoadResult loaded;
  if (const auto bytes = files_.read(request.local_file, kMaxImageFileBytes)) {
    loaded = load_image(*bytes, format_for_name(request.local_file), [this](const Picture& pass) {
      if (view_ != nullptr) view_->show_pass(pass);
    });
  } else {
    loaded.error = "cannot read " + request.local_file;
  }
  if (!loaded.image) {
    if (loaded.too_large && !hidden_fetch) host_.message_box(loaded.error, MessageKind::Warning, MessageButtons::Ok);
    host_.beep();
    host_.show_status("Error in loading image...");
    host_.pause(3000);
    shared_.received.clear();
    return false;
  }
  if (view_ != nullptr) {
    view_->set_caption(request.title);
    view_->set_image(std::move(loaded.image));
    if (!hidden_fetch) view_->show_window();
  }
  host_.show_status("Thank you for using Cirrodex...");
  return true;
}

// --- the tagged requests and aborting ------------------------------------------

void ImageWindowLogic::tagged_request(const std::string& url, std::string_view referer) {
  HttpRequest get;
  get.url = url;
  get.referer = referer;
  get.timeout_ms = shared_.timeout_ms;
  get.proxy.mode = ProxySettings::Mode::System;
  try {
    nm_.get(get, link_events_);
  } catch (const std::exception&) {
    // The browser has the page; this request only tells the page who sent it.
  }
}

void ImageWindowLogic::abort_second_component() {
  try {
    nm_.abort();
    host_.pause(500);
  } catch (const std::exception&) {
  }
}

void ImageWindowLogic::remove_image_file() {
  if (request.local_file.empty()) return;
  try {
    if (files_.exists(request.local_file)) files_.remove(request.local_file);
  } catch (const std::exception&) {
  }
}

void ImageWindowLogic::close_program() {
  closed_ = true;
  for (HttpTransfer* t : {&ick_, &nm_}) {
    try {
      t->abort();
    } catch (const std::exception&) {
    }
  }
}

// --- the window's commands ------------------------------------------------------

void ImageWindowLogic::on_show() {
  const bool yes = settings_.get("MaxOpenImage") == "y";
  if (view_ == nullptr) return;
  view_->check_maximize_choice(yes);
  view_->set_maximized(yes);
}

void ImageWindowLogic::choose_maximize_on_open(bool yes) {
  if (view_ != nullptr) view_->check_maximize_choice(yes);
  settings_.set("MaxOpenImage", yes ? "y" : "");
}

void ImageWindowLogic::close_window() {
  if (view_ != nullptr) {
    view_->hide_window();
    view_->set_white_sheet(false);
    view_->restore_main_window();
  }
  remove_image_file();
  if (shared_.automatic_fetch != "y") {
    request.local_file.clear();
    upper_.clear();
  }
  if (view_ != nullptr) view_->clear_image();
  if (play_sound) play_sound("sOkay");
}

void ImageWindowLogic::choose_speed(int percent) {
  if (view_ == nullptr) return;
  view_->check_speed(percent);
  const LoadedImage* image = view_->image();
  if (image != nullptr && image->animated()) view_->set_animation_speed(std::clamp(percent, 0, 1000));
}

bool ImageWindowLogic::needs_window_capture(std::string_view title) { return text::find(title, "WeatherBank") >= 2; }

void ImageWindowLogic::save_as(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  try {
    const LoadedImage* image = view_ != nullptr ? view_->image() : nullptr;
    if (image == nullptr) throw std::runtime_error("no picture");
    if (name.find(".gif") != std::string::npos) {
      // The hourglass until the window shows what was written.
      struct Busy {
        ImageView& view;
        explicit Busy(ImageView& v) : view(v) { view.set_busy(true); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        ~Busy() { view.set_busy(false); }
      } busy(*view_);
      // A GIF is written as it came (all its frames); anything else is
      // reduced to a palette and encoded.
      std::string bytes = image->format == ImageFormat::Gif ? image->file_bytes() : encode_gif(image->picture()).bytes;
      if (bytes.empty() || !write_file(path, bytes)) throw std::runtime_error("not written");
      ImageLoadResult shown = load_image(std::move(bytes), ImageFormat::Gif);
      if (shown.image) view_->set_image(std::move(shown.image));
    } else if (!write_file(path, image->file_bytes())) {
      throw std::runtime_error("not written");
    }
  } catch (const std::exception&) {
    host_.beep();
    host_.message_box("Error saving image file...", MessageKind::Error, MessageButtons::Ok);
    return;
  }
  host_.message_box(name + " saved...", MessageKind::Information, MessageButtons::Ok);
}

}  // namespace cirrodex
