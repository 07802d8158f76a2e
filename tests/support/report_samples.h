#pragma once
// The recorded NWS samples of tests/data/service/reports with their time
// placeholders filled in from a test's own instant, so that a product or
// alert "issued minutes ago" is that at whatever time the test runs.

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "service/alerts.h"

namespace cirrodex::testing {

inline std::string iso_time(std::chrono::sys_seconds t, std::chrono::minutes offset) {
  using namespace std::chrono;
  const auto local = t + offset;
  const auto day = floor<days>(local);
  const year_month_day ymd(day);
  const hh_mm_ss hms(local - day);
  const long off = static_cast<long>(offset.count());
  char out[128];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02ld:%02ld:%02ld%c%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                static_cast<long>(hms.seconds().count()), off < 0 ? '-' : '+', (off < 0 ? -off : off) / 60,
                (off < 0 ? -off : off) % 60);
  return out;
}

// The sample named, its placeholders filled for the instant t written at
// offset (the issuing office's local offset) in state.
inline std::string report_sample(const std::string& name, std::chrono::sys_seconds t, std::chrono::minutes offset,
                                 const std::string& state = "AL") {
  using namespace std::chrono;
  std::string s =
      read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/service/reports/" + name).bytes.value_or("missing " + name);
  const auto day = floor<days>(t);
  const hh_mm_ss hms(t - day);
  char wmo[64];
  std::snprintf(wmo, sizeof wmo, "%02u%02ld%02ld", static_cast<unsigned>(year_month_day(day).day()),
                static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()));
  s = text::replace_all(s, "{WMO}", wmo);
  s = text::replace_all(s, "{ISSUED}", service::issue_line(service::StampedTime{t, offset}, state));
  s = text::replace_all(s, "{NOW_ISO}", iso_time(t, offset));
  const auto expires = t + hours(2);
  const year_month_day e(floor<days>(expires));
  const hh_mm_ss eh(expires - floor<days>(expires));
  char file_expires[64];
  std::snprintf(file_expires, sizeof file_expires, "%04d%02u%02u%02ld%02ld", static_cast<int>(e.year()),
                static_cast<unsigned>(e.month()), static_cast<unsigned>(e.day()), static_cast<long>(eh.hours().count()),
                static_cast<long>(eh.minutes().count()));
  s = text::replace_all(s, "{FILE_EXPIRES}", file_expires);
  s = text::replace_all(s, "{SENT}", iso_time(t, offset));
  s = text::replace_all(s, "{EXPIRES}", iso_time(t + minutes(40), offset));
  s = text::replace_all(s, "{OLD_SENT}", iso_time(t - minutes(40), offset));
  s = text::replace_all(s, "{GONE_SENT}", iso_time(t - hours(2), offset));
  s = text::replace_all(s, "{GONE_EXPIRES}", iso_time(t - hours(1), offset));
  return s;
}

}  // namespace cirrodex::testing

#include <filesystem>
#include <fstream>

namespace cirrodex::testing {

// A folder for report_server.py that stands in for the NWS text files and
// the NWS API of Alabama: four zone files of two offices, a short-term
// forecast for three zones, the alerts (Georgia has none), a public
// information statement of Birmingham.
inline void write_nws_upstream(const std::filesystem::path& root, std::chrono::sys_seconds t,
                               std::chrono::minutes offset) {
  auto put = [&](const std::string& path, const std::string& sample) {
    const std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << report_sample(sample, t, offset);
  };
  put("data/forecasts/zone/al/alz001.txt", "zone_hun_alz001.txt");
  for (const char* zone : {"alz022", "alz023", "alz024"}) {
    put(std::string("data/forecasts/zone/al/") + zone + ".txt", std::string("zone_bmx_") + zone + ".txt");
    put(std::string("data/forecasts/nowcast/al/") + zone + ".txt", "nowcast_bmx.txt");
  }
  put("alerts/active?area=AL", "alerts_al.json");
  put("alerts/active?area=GA", "alerts_none.json");
  put("products/types/PNS/locations/BMX", "pns_list_bmx.json");
  put("products/5f0f6f2a-9d0b-4a6c-8f64-0c2f5d1e9b11", "pns_bmx.json");
}

}  // namespace cirrodex::testing
