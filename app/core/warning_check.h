#pragma once
// The automatic warning check: on its timer the program fetches the NWS
// warnings page of the location's state, then its special weather
// statements page; each is cleaned, cut to the county of the report window
// (its section is added to that window's text) and tested for an issue
// time close to now. A current one puts the warning triangle in the main
// icon, says so on the status line, plays the warning sound and raises one
// desktop notification per warning text.

#include <functional>
#include <set>
#include <string>

#include "app/core/retrieval.h"
#include "app/core/running_state.h"
#include "locations/location_context.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/notifications.h"
#include "platform/report_window.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/sound.h"

namespace cirrodex {

// The warning cycle's timer as the logic sees it.
class CycleTimer {
 public:
  virtual ~CycleTimer() = default;
  virtual int interval_ms() const = 0;
  virtual void set_interval_ms(int ms) = 0;
  // Starts it, or starts it again from now.
  virtual void start() = 0;
};

// set_warning_cycle: the interval from WarningCycle minutes (below 5 counts
// as 30); missing or not a number keeps the interval (the latter beeps and
// says so for 2 seconds).
void set_warning_cycle(Settings& settings, Host& host, CycleTimer& timer);

// What the Preferences dialog runs when the user confirms: the cycle from
// WarningCycle, and the timer on when AutoWarn is "y".
void warning_preferences_confirmed(Settings& settings, Host& host, CycleTimer& timer);

struct WarningCheckPorts {
  Settings& settings;
  Host& host;            // the main window's status line, beeps and pauses
  Display& main_window;  // a "(" in its caption: a place outside the US
  Clock& clock;
  Sound& sound;
  Notifications& notifications;
  ReportWindow& report_window;  // its county box; the sections go to its text
  LocationContext& location;
  const Services& services;
  RetrievalCycle& retrieval;  // ipwHTTP4cast and the report page buffer
  RunningState& state;        // the automatic-fetch flag
};

struct WarningCheckHooks {
  // The main icon shows the warning triangle.
  std::function<void()> show_warning_picture;
  // Dials when the dialup setting asks for it; true: no dial-up entry is
  // set and the cycle ends.
  std::function<bool()> dial_if_needed;
};

class WarningCheck {
 public:
  WarningCheck(WarningCheckPorts ports, WarningCheckHooks hooks) : p_(ports), hooks_(std::move(hooks)) {}

  // One cycle of the timer: the dial-up step, then both stages with the
  // automatic-fetch flag set. true: the caller starts the timer again;
  // false when the dial-up step ended the cycle (the timer is left as it
  // is) or a cycle was running already (the tick is dropped).
  bool cycle();
  // Stage 1, the warnings page; it runs stage 2 unless its request failed.
  void check_warnings();
  // Stage 2, the special weather statements, told whether stage 1 found a
  // current warning.
  void check_special_statements(bool warning_found);

  bool running() const { return running_; }

 private:
  struct Stage;
  // Runs one stage; true when it found a current product. request_failed
  // says the check ends here.
  bool run_stage(const Stage& stage, bool warning_found, bool& request_failed);
  void play_warning_sound();
  void notify(const Stage& stage, const std::string& section);

  WarningCheckPorts p_;
  WarningCheckHooks hooks_;
  bool running_ = false;
  std::set<std::string> notified_;
};

}  // namespace cirrodex
