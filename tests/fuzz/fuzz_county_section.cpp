// Arbitrary pages and county boxes through the county cut: the appended
// text is a piece of the cleaned page that starts at most one character
// before the county's name and holds no "$$", and the title names the
// county only when it was found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_report_window.h"
#include "platform/text.h"
#include "reports/county_section.h"
#include "reports/report_cleanup.h"

using namespace cirrodex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: the mode and the county box's length; then the box, then the page.
  const std::size_t county_size = std::min<std::size_t>(data[0] >> 1, size - 1);
  const std::string county(reinterpret_cast<const char*>(data) + 1, county_size);
  std::string page(reinterpret_cast<const char*>(data) + 1 + county_size, size - 1 - county_size);
  const CountyMode mode = (data[0] & 1u) ? CountyMode::Nowcast : CountyMode::Forecast;

  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  window.set_visible(true);
  window.set_county_box(county);
  level2_clean(page, window, host);
  const std::string cleaned = page;
  const std::string section = extract_county_section(mode, page, "IL", window, host);

  if (window.text() != section) std::abort();
  if (cleaned.find(section) == std::string::npos) std::abort();
  const std::string key = text::upper(county);
  const bool found = key.size() > 1 && cleaned.find(key) != std::string::npos;
  if (found) {
    if (section.find("$$") != std::string::npos) std::abort();
    // A name with "$" in it may itself be cut by the "$$" rule.
    if (key.find('$') == std::string::npos && section.find(key) > 1) std::abort();
    if (window.caption().find(" county, IL") == std::string::npos) std::abort();
  } else if (section != cleaned) {
    std::abort();
  }
  if (page != level2_cleaned(cleaned).text) std::abort();
  return 0;
}
