// The report clean-up on large pages: a state's zone forecasts run to
// hundreds of kilobytes, so each pass must stay linear in the page size.
// A 1 MB page of NWS-like zone sections (markup, entities, table rules)
// through level2_clean, parse_text and the county cut of a county near the
// end; and the clean-up at 256 KB and 4 MB to show the growth.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_report_window.h"
#include "reports/county_section.h"
#include "reports/report_cleanup.h"

namespace {

using namespace cirrodex;

// Zone sections until the page holds at least bytes, the last one for LASTCOUNTY.
std::string zone_page(std::size_t bytes) {
  std::string page = "<html><head><title>Zone Forecasts</title><style>pre{font:monospace}</style></head><body>\r\n";
  page += "<h2>Zone Forecasts&nbsp;for Illinois</h2>\r\n<pre>\r\n";
  for (int zone = 1; page.size() < bytes; ++zone) {
    page += "ILZ" + std::to_string(zone) + "-152100-\r\nCOUNTY" + std::to_string(zone) +
            "-\r\nINCLUDING THE CITIES OF <b>SPRINGFIELD</b> AND DECATUR\r\n502 AM CDT SAT MAY 15 2027\r\n\r\n"
            ".TODAY...MOSTLY SUNNY. HIGHS 84#176;F. SOUTH WINDS 5 TO 10 MPH.\r\n|\r\n"
            ".TONIGHT...PARTLY CLOUDY. LOWS IN THE LOWER 60S.&nbsp;\r\n$$\r\n\r\n";
  }
  page +=
      "ILZ999-152100-\r\nLASTCOUNTY-\r\n.TODAY...RAIN.\r\n$$\r\n</pre>\r\n<p><a "
      "href=\"http://iwin.test/\">IWIN</a></p>";
  page += "</body></html>\r\n";
  return page;
}

void BM_Level2Clean(benchmark::State& state) {
  const std::string page = zone_page(static_cast<std::size_t>(state.range(0)));
  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  for (auto _ : state) {
    std::string buffer = page;
    level2_clean(buffer, window, host);
    benchmark::DoNotOptimize(buffer.data());
    log.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_Level2Clean)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseText(benchmark::State& state) {
  const std::string page = level2_cleaned(zone_page(1 << 20)).text;
  for (auto _ : state) benchmark::DoNotOptimize(parse_text(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);

// What the zone forecast's "&Get it" does with the page: clean it, then cut
// it for a county at its end (which cleans the buffer once more).
void BM_ZoneForecastForACounty(benchmark::State& state) {
  const std::string page = zone_page(1 << 20);
  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  window.set_county_box("LastCounty");
  for (auto _ : state) {
    std::string buffer = page;
    window.set_text("");
    level2_clean(buffer, window, host);
    benchmark::DoNotOptimize(extract_county_section(CountyMode::Forecast, buffer, "IL", window, host));
    log.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ZoneForecastForACounty)->Unit(benchmark::kMillisecond);

}  // namespace
