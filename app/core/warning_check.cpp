#include "app/core/warning_check.h"

#include "app/core/startup.h"
#include "platform/text.h"
#include "reports/county_section.h"
#include "reports/issue_time.h"
#include "reports/report_cleanup.h"
#include "reports/report_kinds.h"
#include "resources/builtin.h"

namespace cirrodex {

namespace {

// The built-in warning sound is waited for in short pauses, so the window
// keeps painting; a sound that never ends is given up after this long.
constexpr int kSoundPollMs = 100;
constexpr int kSoundLimitMs = 30000;

struct Running {
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  bool& flag_;
};

struct AutomaticFetch {
  explicit AutomaticFetch(std::string& flag) : flag_(flag) { flag_.assign(1, 'y'); }
  ~AutomaticFetch() { flag_.clear(); }
  AutomaticFetch(const AutomaticFetch&) = delete;
  AutomaticFetch& operator=(const AutomaticFetch&) = delete;
  std::string& flag_;
};

// The first line of a text with anything but blanks in it, trimmed.
std::string first_line(const std::string& s) {
  for (const std::string_view line : text::lines(s))
    if (std::string t = text::trim(line); !t.empty()) return t;
  return {};
}

}  // namespace

void set_warning_cycle(Settings& settings, Host& host, CycleTimer& timer) {
  timer.set_interval_ms(warning_cycle_interval(settings, host, timer.interval_ms()));
}

void warning_preferences_confirmed(Settings& settings, Host& host, CycleTimer& timer) {
  set_warning_cycle(settings, host, timer);
  if (settings.flag("AutoWarn")) timer.start();
}

// The texts and pauses in which the two stages differ.
struct WarningCheck::Stage {
  bool warnings;  // stage 1
  std::string_view kind;
  std::string_view checking;
  int checking_pause;
  std::string_view request_failed;
  std::string_view phase1, phase2, phase3;
  std::string_view not_available;
  std::string_view none_found;
  int none_found_pause;
  std::string_view no_year;
  int no_year_pause;
  std::string_view not_current;
  int not_current_pause;
  std::string_view invalid_time;
  std::string_view notification;
};

namespace {
constexpr std::string_view kUsOnly = "AutoWarn option is only avail. in US locales...";
}  // namespace

bool WarningCheck::cycle() {
  if (running_) return false;
  Running running(running_);
  if (hooks_.dial_if_needed && hooks_.dial_if_needed()) return false;
  AutomaticFetch automatic(p_.state.automatic_fetch);
  check_warnings();
  return true;
}

void WarningCheck::check_warnings() {
  static const Stage stage{true,
                           "w",
                           "Checking for Warnings...",
                           100,
                           "Error - checking for Warnings...",
                           "Parsing Warning data - Phase 1...",
                           "Parsing Warning data - Phase 2...",
                           "Parsing Warning data - Phase 3...",
                           "Warnings are not currently available",
                           "No current Warnings found...",
                           1500,
                           "Error - year not found in Warnings text.",
                           2200,
                           "No warnings found...",
                           1200,
                           "Error: Invalid time/date found-WMSG.",
                           "Weather warning for "};
  bool request_failed = false;
  const bool found = run_stage(stage, false, request_failed);
  if (request_failed) return;
  check_special_statements(found);
}

void WarningCheck::check_special_statements(bool warning_found) {
  static const Stage stage{false,
                           "sw",
                           "Checking Special Weather Statements...",
                           500,
                           "Error - checking for Weather Statements...",
                           "Parsing Weather Statements data - Phase 1...",
                           "Parsing Weather Statements data - Phase 2...",
                           "Parsing Weather Statements data - Phase 3...",
                           "are not currently available",
                           "No current Weather Statements found...",
                           1200,
                           "Error - year not found in Weather Statements.",
                           1900,
                           "No Weather Statements found...",
                           1000,
                           "Error: Invalid time/date found-SWSMSG.",
                           "Special weather statement for "};
  bool request_failed = false;
  run_stage(stage, warning_found, request_failed);
}

bool WarningCheck::run_stage(const Stage& s, bool warning_found, bool& request_failed) {
  Host& host = p_.host;
  if (p_.main_window.caption().find('(') != std::string::npos) {
    host.show_status(std::string(kUsOnly));
    host.pause(2500);
    return false;
  }
  ReportInputs in;
  in.state = p_.location.state_or_country;
  const std::string url = report_address(p_.services, s.kind, in);
  host.show_status(std::string(s.checking));
  host.pause(s.checking_pause);
  if (!p_.retrieval.fetch_report(url, "")) {
    request_failed = true;
    if (p_.retrieval.closed()) return false;
    host.show_status(std::string(s.request_failed));
    host.pause(2200);
    return false;
  }
  std::string& page = p_.retrieval.report_page();
  host.show_status("Connection process complete...");
  host.show_status(std::string(s.phase1));
  level2_clean(page, p_.report_window, host);
  host.show_status(std::string(s.phase2));
  const std::string section = extract_county_section(CountyMode::Forecast, page, in.state, p_.report_window, host);
  if (page.size() < 210 || page.find(s.not_available) != std::string::npos) {
    host.show_status(std::string(s.none_found));
    host.pause(s.none_found_pause);
    return false;
  }
  host.show_status(std::string(s.phase3));
  const Freshness fresh = issue_freshness(page, p_.clock.now());
  switch (fresh.kind) {
    case Freshness::Kind::YearNotFound:
      host.show_status(std::string(s.no_year));
      host.pause(s.no_year_pause);
      return false;
    case Freshness::Kind::NotCurrent:
      host.show_status(std::string(s.not_current));
      host.pause(s.not_current_pause);
      return false;
    case Freshness::Kind::Failed:
      host.beep();
      host.show_status(std::string(s.invalid_time));
      host.pause(2500);
      return false;
    case Freshness::Kind::Current:
      break;
  }
  if (hooks_.show_warning_picture) hooks_.show_warning_picture();
  if (s.warnings) {
    host.show_status("WEATHER WARNING!");
  } else {
    host.show_status(warning_found ? "WARNING and SPECIAL WEATHER STATEMENT!" : "SPECIAL WEATHER STATEMENT!");
    host.pause(500);
  }
  notify(s, section);
  play_warning_sound();
  return true;
}

void WarningCheck::notify(const Stage& stage, const std::string& section) {
  // Once per warning text: the next cycles find the same product again.
  if (!notified_.insert(std::string(stage.kind) + '\n' + section).second) return;
  p_.notifications.notify(std::string(stage.notification) + p_.location.state_or_country, first_line(section));
}

void WarningCheck::play_warning_sound() {
  const std::string file = p_.settings.get("soundfile");
  if (file.size() >= 5) {
    // A file of the user's plays on while the check goes on.
    if (!p_.sound.play_file(file)) p_.host.beep();
    return;
  }
  const auto hello = builtin_resource("HELLO", "WAVE");
  if (!hello || !p_.sound.play(*hello)) {
    p_.host.beep();
    return;
  }
  for (int waited = 0; waited < kSoundLimitMs && p_.sound.playing(); waited += kSoundPollMs) {
    if (p_.retrieval.closed()) break;
    p_.host.pause(kSoundPollMs);
  }
}

}  // namespace cirrodex
