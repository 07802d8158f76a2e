#pragma once
// The report logic wired to the recording fakes: the retrieval cycle with
// its report component ipwHTTP4cast, the report window, the text reports
// and the warning check.

#include <string>
#include <vector>

#include "app/core/retrieval.h"
#include "app/core/text_reports.h"
#include "app/core/warning_check.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_notifications.h"
#include "platform/fakes/fake_report_window.h"
#include "platform/fakes/fake_sound.h"
#include "resources/builtin.h"
#include "tests/support/parser_rig.h"

namespace cirrodex::testing {

inline const char* kReportServices =
    "conditions = http://wx.test\nusage_counter = http://maker.test\nnws_iwin = http://iwin.test\n"
    "report_air_pollution = http://epa.test\nreport_census_income = http://census.test\n"
    "report_census_salary = http://census.test\ncensus_lookup = http://lookup.test\nusda_nass = http://nass.test\n";

struct ReportRig : ParserRig {
  fakes::FakeClock clock;
  Services services{kReportServices};
  fakes::FakeHttpTransfer ipw{log, "ipwHTTP1"}, cast{log, "ipwHTTP4cast"}, ick{log, "ickHTTP1"};
  RunningState state;
  RetrievalCycle cycle{settings, host, display, clock, services, {ipw, cast, ick}, parser, presets, ctx, state};
  fakes::FakeReportWindow window{log};
  fakes::FakeSound sound{log};
  fakes::FakeNotifications notifications{log};
  std::vector<std::string> hooks_run;
  TextReports reports{{settings, host, window, display, ctx, readings, services, cycle, state},
                      {[this](std::string_view s) { hooks_run.push_back("sound " + std::string(s)); },
                       [this] { hooks_run.emplace_back("restore main window"); }}};
  bool dial_stops = false;
  WarningCheck warnings{{settings, host, display, clock, sound, notifications, window, ctx, services, cycle, state},
                        {[this] { hooks_run.emplace_back("warning picture"); },
                         [this] {
                           hooks_run.emplace_back("dial if needed");
                           return dial_stops;
                         }}};

  ReportRig() {
    clock.set(fakes::local_time(2027, 5, 15, 14, 55));
    display.set_caption("Cirrodex - Tuscaloosa, AL");
    ctx.state_or_country = "AL";
    ctx.city = "Tuscaloosa";
    ctx.country = "US";
    cycle.hooks.report_status = [this](const std::string& text) { window.show_status(text); };
    sound.name_sound("HELLO", *builtin_resource("HELLO", "WAVE"));
  }
  void serve(const std::string& url, const std::string& fixture) { cast.script_body(url, read_fixture(fixture), 2); }
  std::vector<std::string> gets() const {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
      if (e.find(" get: ") != std::string::npos) out.push_back(e);
    return out;
  }
};

}  // namespace cirrodex::testing
