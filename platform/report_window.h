#pragma once
// The text report window as the report logic sees it: its status bar, title
// and text area, the rows below the text (county box, state list, zip box,
// "&Get it"), the text's font and colour, and whether it is on the screen.
// Texts are Latin-1; line breaks in the text are CR LF as the reports
// build them.

#include <string>
#include <vector>

#include "platform/colour.h"

namespace cirrodex {

// The rows below the text area; each label goes with its box.
enum class ReportRow { County, State, Zip, GetIt };

class ReportWindow {
 public:
  virtual ~ReportWindow() = default;
  // Puts the text on the window's status bar and paints it at once.
  virtual void show_status(const std::string& text) = 0;
  virtual std::string caption() const = 0;
  virtual void set_caption(const std::string& caption) = 0;
  virtual std::string text() const = 0;
  virtual void set_text(const std::string& text) = 0;
  virtual void append_text(const std::string& text) = 0;
  virtual bool visible() const = 0;
  // Shows the window, brings it to the front and gives it the focus.
  virtual void show_and_focus() = 0;
  virtual void repaint() = 0;
  // A modal message box over the window, with an OK button.
  virtual void message(const std::string& text) = 0;

  // The fixed-pitch font for tables (the previous font is kept), or back
  // to the font the text had before.
  virtual void set_fixed_pitch(bool on) = 0;
  // The text's size in points, with "&Large font" checked (else "&Small font").
  virtual void set_font_size(int points, bool large) = 0;
  virtual void set_background(ColourValue colour) = 0;
  // The text area's height: the window's height minus this many pixels.
  virtual void fit_text_height(int below) = 0;

  virtual void set_row_visible(ReportRow row, bool visible) = 0;
  virtual bool row_visible(ReportRow row) const = 0;
  virtual std::string county_box() const = 0;
  virtual void set_county_box(const std::string& text) = 0;
  // The state list's entries; its text becomes the first one.
  virtual void fill_state_list(const std::vector<std::string>& entries) = 0;
  virtual std::string state_list_text() const = 0;
  virtual void set_state_list_text(const std::string& text) = 0;
  virtual std::string zip_box() const = 0;
};

}  // namespace cirrodex
