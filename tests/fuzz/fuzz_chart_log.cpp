// Arbitrary logs through the daily chart's reading: the first byte picks the
// kind and the date pattern, the rest is the log. Points come in rising X
// order, never more than the entries counted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charts/log_chart.h"
#include "platform/fakes/fake_host.h"

using namespace cirrodex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kKinds[] = {"Temperature", "Humidity", "Pressure", ""};
  static const char* const kPatterns[] = {"M/d/yyyy", "M/d/yy", "dd.MM.yy", "yyyy-MM-dd"};
  ChartRequest request;
  request.kind = kKinds[data[0] & 3u];
  request.pattern = kPatterns[(data[0] >> 2) & 3u];
  request.day_text = (data[0] & 16u) != 0 ? "12/11/2026" : "11.12.26";
  request.caption = "Cirrodex - Austin, TX";
  request.reference_year = 2026;
  const ChartLog log{true, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};

  fakes::CallLog calls;
  fakes::FakeHost host(calls);
  int points = 0;
  int last_x = 0;
  const int entries = read_log_into_curve(log, request, host, [&](const ChartPoint& p) {
    if (p.x <= last_x) std::abort();
    last_x = p.x;
    ++points;
  });
  if (points > entries) std::abort();
  return 0;
}
