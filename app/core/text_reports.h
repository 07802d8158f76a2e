#pragma once
// The text report window's logic: a menu entry sets the report kind and
// shows the window; the window either fetches at once or first asks for a
// county, a state or a zip code ("&Get it"); the page comes through the
// report component ipwHTTP4cast, is cleaned or cut to the county and
// shown. Plain C++ over the report window port; the Qt window (TfrmForecast)
// calls in when it is activated, when "&Get it" is pressed and when it
// closes.

#include <functional>
#include <string>
#include <string_view>

#include "app/core/retrieval.h"
#include "app/core/running_state.h"
#include "conditions/readings.h"
#include "locations/location_context.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/report_window.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace cirrodex {

struct TextReportsPorts {
  Settings& settings;
  Host& host;  // beeps and pauses
  ReportWindow& window;
  Display& main_window;       // its caption names the location
  LocationContext& location;  // the state or country, the city
  const Readings& readings;   // LocationName: the location title
  const Services& services;
  RetrievalCycle& retrieval;  // ipwHTTP4cast and the report page buffer
  RunningState& state;        // the report kind
};

struct TextReportsHooks {
  // An interface sound by name ("sMnuC", "sOkay"); the hook applies playsounds.
  std::function<void(std::string_view)> play_sound;
  // Restores the main window when it is minimised.
  std::function<void()> restore_main_window;
};

class TextReports {
 public:
  TextReports(TextReportsPorts ports, TextReportsHooks hooks) : p_(ports), hooks_(std::move(hooks)) {}

  // A menu entry: sets the kind and shows the window with its show steps,
  // or brings it to the front when it is open already; either way the
  // activation steps run.
  void open(const std::string& kind);
  // The window became active again: the kind's activation steps (an
  // immediate kind fetches anew). Ignored while a fetch runs.
  void activate();
  // Fetches and shows the report of the current kind.
  void get_xcast();
  // "&Get it": the county kept, the state list's choice taken, the fetch.
  void get_it();
  // The "&Get it" button and the state list or the zip box instead of the
  // county row.
  void process_s1s2();
  // The window is closing, however it was closed.
  void close();

  const std::string& kind() const { return p_.state.report_kind; }
  const std::string& crop_state() const { return crop_state_; }
  // The table text parse_text made of the last census or crop page.
  const std::string& report_text() const { return report_text_; }
  bool fetching() const { return busy_; }

 private:
  void show_steps();
  void play(std::string_view sound) const;

  TextReportsPorts p_;
  TextReportsHooks hooks_;
  std::string crop_state_;
  std::string report_text_;
  bool busy_ = false;
};

}  // namespace cirrodex
