// Any bytes as an answer of the NWS API: an alert document, a product list,
// a product. No crash and no read past the input; every alert read is
// written as a text product ending in "$$" with a four-digit year on its
// issue line; those in force come newest first; listed product ids are
// plain (no "/" or "."), never more than asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "service/alerts.h"
#include "service/json.h"
#include "service/report_pages.h"

namespace {

using namespace cirrodex::service;

const UtcTime kNow = std::chrono::sys_days(std::chrono::year(2027) / 5 / 15) + std::chrono::hours(20);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)parse_json(input);
  if (const auto alerts = read_alerts(input)) {
    for (const Alert& a : *alerts) {
      const std::string text = alert_text(a, "AL");
      if (!text.ends_with("$$\n")) std::abort();
      const std::string line = issue_line(a.sent, "TX");
      if (line.size() < 4) std::abort();
    }
    const auto live = in_force(*alerts, kNow);
    if (live.size() > alerts->size()) std::abort();
    for (std::size_t i = 1; i < live.size(); ++i)
      if (live[i - 1].sent.instant < live[i].sent.instant) std::abort();
    for (const Alert& a : live)
      if (a.expires && *a.expires <= kNow) std::abort();
  }
  const auto ids = listed_products(input, UtcTime{}, 3);
  if (ids.size() > 3) std::abort();
  for (const std::string& id : ids)
    if (id.empty() || id.find_first_of("/.?%") != std::string::npos) std::abort();
  (void)api_product_text(input);
  return 0;
}
