// A day's chart from a log of many years: 200,000 records of three cities,
// one every half hour, read from a real file and parsed for the last day of
// one city, as the chart window does on opening (the points go to a counter
// instead of a widget).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "charts/log_chart.h"
#include "platform/append_file.h"
#include "platform/fakes/fake_host.h"

namespace {

using namespace cirrodex;

constexpr int kRecords = 200000;

std::string make_log(std::string& last_day) {
  static const char* const kCities[] = {"Austin, TX", "Paris, France", "Tuscaloosa, AL"};
  std::string log =
      "Cirrodex Log File - created: 1/1/2020 12:30:00 AM\r\n"
      "Location,State/Country,LastUpdated,Conditions,Temperature,Humidity,Pressure,Wind,Visibility,"
      "Dewpoint,WindChill,HeatIndex\r\n";
  int year = 2020, month = 1, day = 1, slot = 1;  // slot: half hours since midnight
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int n = 0; n < kRecords; ++n) {
    const int hour = slot / 2;
    const std::string time = std::to_string(hour % 12 == 0 ? 12 : hour % 12) + (slot % 2 ? ":30:00" : ":00:00") +
                             (hour < 12 ? " AM" : " PM");
    last_day = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    log += std::string(kCities[n % 3]) + "," + last_day + " " + time + ",Partly Cloudy," + std::to_string(40 + n % 50) +
           "\xB0"
           "F," +
           std::to_string(30 + n % 60) + "%,30." + std::to_string(10 + n % 80) +
           " in,From the South @ 10mph,10 miles,45\xB0"
           "F,n/a,n/a\r\n";
    if (n % 3 == 2 && ++slot == 48) {
      slot = 1;
      const bool leap = year % 4 == 0;
      if (++day > kDays[month - 1] - (month == 2 && !leap ? 1 : 0)) {
        day = 1;
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
    }
  }
  return log;
}

void BM_DaysChartFrom200000Lines(benchmark::State& state) {
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/cirrodex-bench-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string last_day;
  const std::string path = folder + "/Cirrodex.log";
  std::ofstream(path, std::ios::binary) << make_log(last_day);
  PosixAppendFile files;
  fakes::CallLog calls;
  fakes::FakeHost host(calls);
  const ChartRequest request{"Temperature", last_day, "Cirrodex - Austin, TX", "M/d/yyyy", 2026};
  int points = 0;
  for (auto _ : state) {
    points = 0;
    const ChartLog log{files.exists(path), files.read(path)};
    read_log_into_curve(log, request, host, [&points](const ChartPoint&) { ++points; });
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = points;
  state.counters["messages"] = static_cast<double>(calls.entries.size());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_DaysChartFrom200000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
