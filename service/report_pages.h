#pragma once
// The state report pages of the NWS at their old IWIN addresses
// (/iwin/AL/zone.html and the like), made from today's NWS products: the
// zone forecasts and short-term forecasts from the NWS text files of every
// forecast zone of the state, the public information, hydrological and
// climate products from the NWS API's product lists of the state's offices
// (the offices that write its zone forecasts), and the warnings and special
// weather statements from the API's active alerts of the state. Also the
// reports of other publishers that are gone, answered with a page saying
// so and naming their current home.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "service/cache.h"
#include "service/conditions_service.h"
#include "service/request.h"
#include "service/service_clock.h"
#include "service/text_products.h"
#include "service/upstream.h"

namespace cirrodex::service {

// Alerts change by the minute; products are kept as long as a forecast
// stays the newest.
inline constexpr std::chrono::seconds kAlertLife{60};
inline constexpr std::chrono::seconds kProductLife{10 * 60};

struct StateZones {
  std::string name;                // "Alabama"
  std::vector<std::string> zones;  // "alz001", ...
};

// The table "ST<TAB>Name<TAB>zone zone ...", "#" comment lines.
std::map<std::string, StateZones, std::less<>> parse_state_zones(std::string_view table);
// The built-in table of every state.
const std::map<std::string, StateZones, std::less<>>& builtin_state_zones();

// The products of an API product list ("@graph" of id and issuanceTime)
// issued after since, newest first, at most limit. Ids that are not plain
// identifiers are left out.
std::vector<std::string> listed_products(std::string_view json, UtcTime since, std::size_t limit);
// The productText of an API product.
std::optional<std::string> api_product_text(std::string_view json);

// The UTC time of a product's WMO heading ("ddhhmm"), the latest such time
// not after now plus a day.
std::optional<UtcTime> product_time(const TextProduct& product, UtcTime now);

class ReportPages final : public ReportSource {
 public:
  ReportPages(const Services& services, Upstream& upstream, UpstreamCache& cache, ServiceClock& clock,
              const std::map<std::string, StateZones, std::less<>>& states, int parallel = 8)
      : services_(services), upstream_(upstream), cache_(cache), clock_(clock), states_(states), parallel_(parallel) {}

  Response state_page(const StateReportRoute& route) override;
  Response retired_page(const RetiredReportRoute& route) override;

 private:
  struct Fetched {
    UpstreamAnswer answer;
    std::chrono::seconds left{0};
  };
  std::vector<Fetched> fetch_all(const std::vector<std::string>& urls, std::chrono::seconds life);
  // The products of the state's zone files of one kind ("forecasts/zone").
  struct Products {
    std::vector<TextProduct> products;
    std::string failure;  // every file failed: why
    bool timed_out = false;
    std::chrono::seconds left{kProductLife};
  };
  // Products past their file's Expires time count unless current_only.
  Products zone_products(const std::string& state, const StateZones& zones, std::string_view folder,
                         std::chrono::hours max_age, bool current_only = true);
  Products api_products(const std::vector<std::string>& offices, const std::vector<std::string_view>& types);
  Response alerts_page(const std::string& state, const StateZones& zones, bool special);

  const Services& services_;
  Upstream& upstream_;
  UpstreamCache& cache_;
  ServiceClock& clock_;
  const std::map<std::string, StateZones, std::less<>>& states_;
  int parallel_;
};

}  // namespace cirrodex::service
