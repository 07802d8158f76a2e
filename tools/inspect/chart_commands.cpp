// cirrodex-inspect chart: the points a daily chart would plot from a log,
// with the messages and status texts the reading shows.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "charts/log_chart.h"
#include "platform/fakes/call_log.h"
#include "platform/fakes/fake_host.h"
#include "platform/files.h"
#include "tools/inspect/commands.h"

namespace cirrodex::inspect {

int run_chart(const std::vector<std::string>& args) {
  if (args.size() != 4) return usage_error("chart needs KIND DAY CAPTION LOGFILE");
  const std::string& kind = args[0];
  if (kind != kChartTemperature && kind != kChartHumidity && kind != kChartPressure)
    return usage_error("chart KIND is Temperature, Humidity or Pressure");

  ChartLog log;
  const FileRead file = read_whole_file(args[3]);
  log.exists = file.bytes.has_value() || file.error_number != ENOENT;
  log.text = file.bytes;

  ChartRequest request;
  request.kind = kind;
  request.day_text = args[1];
  request.caption = args[2];
  // The log's dates as an en_US desktop writes them.
  request.pattern = "M/d/yyyy";
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  request.reference_year = static_cast<int>(today.year());

  fakes::CallLog calls;
  fakes::FakeHost host(calls);
  const int entries = read_log_into_curve(log, request, host, [&kind](const ChartPoint& p) {
    char y[64];
    if (kind == kChartPressure)
      std::snprintf(y, sizeof y, "%.2f", p.y);
    else
      std::snprintf(y, sizeof y, "%.0f", p.y);
    std::cout << "point " << p.x << ' ' << y << ' ' << shown(p.label) << '\n';
  });
  for (const std::string& e : calls.entries)
    if (e.rfind("message: ", 0) == 0 || e.rfind("status: ", 0) == 0) std::cout << shown(e) << '\n';
  std::cout << "entries=" << entries << '\n';
  return 0;
}

}  // namespace cirrodex::inspect
