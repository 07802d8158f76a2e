#include "service/report_pages.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "platform/text.h"
#include "resources/builtin.h"
#include "service/alerts.h"
#include "service/json.h"
#include "service/observation_source.h"

namespace cirrodex::service {
namespace {

using namespace std::chrono;

constexpr std::string_view kFilesSource = "nws_text_products";
constexpr std::string_view kApiSource = "nws_api";

// How old a product may be and still be today's (unless its file says it
// expires sooner): a zone forecast is replaced at least twice a day; a
// short-term forecast is good for hours.
constexpr hours kZoneForecastAge{24};
constexpr hours kShortTermAge{6};
constexpr hours kOfficeForecastAge{24 * 30};
// Products of the API lists: how far back, and how many of each kind and
// office (a climate office writes one report per station).
constexpr hours kListedAge{36};
constexpr std::size_t kPerList = 8;

bool is_plain_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || text::is_digit(c) || c == '-')) return false;
  return true;
}

seconds left_of(const CachedAnswer& cached, SteadyTime now) {
  const auto rest = duration_cast<seconds>(cached.expires - now);
  return rest.count() > 0 ? rest : seconds(0);
}

struct PageInfo {
  std::string_view title;  // "Zone Forecasts" + " for Alabama"
  std::string_view none;   // the sentence when there is nothing
};

PageInfo info(StatePage page) {
  switch (page) {
    case StatePage::Zone:
      return {"Zone Forecasts", "Zone Forecasts are not currently available"};
    case StatePage::ShortTerm:
      return {"Short Term Forecasts", "Short Term Forecasts are not currently available"};
    case StatePage::Warnings:
      return {"All Warnings", "Warnings are not currently available"};
    case StatePage::Special:
      return {"Special Weather Statements", "Special Weather Statements are not currently available"};
    case StatePage::Public:
      return {"Public Information Statements", "Public Information Statements are not currently available"};
    case StatePage::Hydro:
      return {"Hydrological Products", "Hydrological Products are not currently available"};
    case StatePage::Climate:
      return {"Climate Reports", "Climate Reports are not currently available"};
  }
  return {};
}

Response page_response(std::string body, seconds max_age, std::string note) {
  Response r;
  r.content_type = std::string(kPageType);
  r.body = std::move(body);
  r.max_age = max_age;
  r.note = std::move(note);
  return r;
}

// Newest first by the WMO heading's time; products without one last.
void newest_first(std::vector<TextProduct>& products, UtcTime now) {
  std::stable_sort(products.begin(), products.end(), [&](const TextProduct& a, const TextProduct& b) {
    const auto ta = product_time(a, now), tb = product_time(b, now);
    return ta.value_or(UtcTime{}) > tb.value_or(UtcTime{});
  });
}

}  // namespace

std::map<std::string, StateZones, std::less<>> parse_state_zones(std::string_view table) {
  std::map<std::string, StateZones, std::less<>> out;
  for (std::string_view line : text::lines(table)) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) continue;
    StateZones s;
    s.name = std::string(line.substr(t1 + 1, t2 - t1 - 1));
    const std::string zones(line.substr(t2 + 1));
    for (std::size_t at = 0; at < zones.size();) {
      std::size_t end = zones.find(' ', at);
      if (end == std::string::npos) end = zones.size();
      if (end > at) s.zones.push_back(zones.substr(at, end - at));
      at = end + 1;
    }
    out[text::upper(line.substr(0, t1))] = std::move(s);
  }
  return out;
}

const std::map<std::string, StateZones, std::less<>>& builtin_state_zones() {
  static const auto table = parse_state_zones(builtin_resource("SVC_STATE_ZONES", "TXT").value_or(""));
  return table;
}

std::vector<std::string> listed_products(std::string_view json, UtcTime since, std::size_t limit) {
  std::vector<std::pair<UtcTime, std::string>> found;
  const auto doc = parse_json(json);
  const JsonValue* graph = doc ? doc->member("@graph") : nullptr;
  if (graph == nullptr) return {};
  for (const JsonValue& item : graph->items()) {
    const std::string id = item.string_member("id");
    const auto issued = read_stamp(item.string_member("issuanceTime"));
    if (!is_plain_id(id) || !issued || issued->instant < since) continue;
    found.emplace_back(issued->instant, id);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].second);
  return out;
}

std::optional<std::string> api_product_text(std::string_view json) {
  const auto doc = parse_json(json);
  if (!doc) return std::nullopt;
  const JsonValue* t = doc->member("productText");
  if (t == nullptr || !t->is_string()) return std::nullopt;
  return text::utf8_to_latin1(t->text());
}

std::optional<UtcTime> product_time(const TextProduct& product, UtcTime now) {
  if (product.wmo_heading.size() < 18) return std::nullopt;
  return report_group_time(product.wmo_heading.substr(12, 6) + "Z", now);
}

std::vector<ReportPages::Fetched> ReportPages::fetch_all(const std::vector<std::string>& urls, seconds life) {
  std::vector<Fetched> out(urls.size());
  std::atomic<std::size_t> next{0};
  // A host that lets one fetch run out of time will do it to the next
  // hundred: the page fails now, not after each of them has waited.
  std::atomic<bool> gave_up{false};
  auto work = [&] {
    for (std::size_t i = next++; i < urls.size(); i = next++) {
      if (gave_up) {
        out[i].answer.error = urls[i] + ": not asked after a time-out of the same page";
        out[i].answer.timed_out = true;
        continue;
      }
      // A helper thread must not throw: what goes wrong is that URL's failure.
      try {
        const auto cached = cache_.get(urls[i], [&] {
          UpstreamAnswer answer = upstream_.fetch(urls[i]);
          // A missing file is an answer too: that zone has no such product now.
          const seconds keep = answer.ok() || answer.status == 404 ? life : kFailureLife;
          return UpstreamCache::Fill{std::move(answer), keep};
        });
        out[i] = Fetched{cached->answer, left_of(*cached, clock_.steady())};
        if (cached->answer.timed_out) gave_up = true;
      } catch (const std::exception& e) {
        out[i].answer.error = urls[i] + ": " + e.what();
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(urls.size(), static_cast<std::size_t>(std::max(parallel_, 1)));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return out;
}

ReportPages::Products ReportPages::zone_products(const std::string& state, const StateZones& zones,
                                                 std::string_view folder, hours max_age, bool current_only) {
  Products result;
  if (services_.value(std::string(kFilesSource)).empty()) {
    result.failure = "no text product source is configured";
    return result;
  }
  std::vector<std::string> urls;
  for (const std::string& zone : zones.zones)
    urls.push_back(services_.url(std::string(kFilesSource),
                                 "/data/" + std::string(folder) + "/" + text::lower(state) + "/" + zone + ".txt"));
  const std::vector<Fetched> fetched = fetch_all(urls, kProductLife);
  const UtcTime now = clock_.utc();
  std::vector<TextProduct> read;
  std::size_t failed = 0, timed_out = 0;
  std::string why;
  for (const Fetched& f : fetched) {
    result.left = std::min(result.left, f.left);
    if (!f.answer.ok()) {
      if (f.answer.status == 404) continue;
      ++failed;
      timed_out += f.answer.timed_out ? 1 : 0;
      if (why.empty()) why = f.answer.error;
      continue;
    }
    auto product = read_text_product(f.answer.body);
    if (!product) continue;
    const auto issued = product_time(*product, now);
    if (!issued || now - *issued > max_age || (current_only && product->expires && *product->expires <= now)) continue;
    read.push_back(std::move(*product));
  }
  if (!fetched.empty() && failed == fetched.size()) {
    result.failure = std::string(kFilesSource) + ": " + why;
    result.timed_out = timed_out == failed;
    return result;
  }
  result.products = merge_products(read);
  newest_first(result.products, now);
  return result;
}

ReportPages::Products ReportPages::api_products(const std::vector<std::string>& offices,
                                                const std::vector<std::string_view>& types) {
  Products result;
  if (services_.value(std::string(kApiSource)).empty()) {
    result.failure = "no NWS API source is configured";
    return result;
  }
  std::vector<std::string> lists;
  for (const std::string& office : offices)
    for (std::string_view type : types)
      lists.push_back(
          services_.url(std::string(kApiSource), "/products/types/" + std::string(type) + "/locations/" + office));
  const std::vector<Fetched> listed = fetch_all(lists, kProductLife);
  const UtcTime now = clock_.utc();
  std::vector<std::string> urls;
  std::set<std::string> seen;
  std::size_t failed = 0, timed_out = 0;
  std::string why;
  for (const Fetched& f : listed) {
    result.left = std::min(result.left, f.left);
    if (!f.answer.ok()) {
      if (f.answer.status == 404) continue;
      ++failed;
      timed_out += f.answer.timed_out ? 1 : 0;
      if (why.empty()) why = f.answer.error;
      continue;
    }
    for (const std::string& id : listed_products(f.answer.body, now - kListedAge, kPerList))
      if (seen.insert(id).second) urls.push_back(services_.url(std::string(kApiSource), "/products/" + id));
  }
  if (!listed.empty() && failed == listed.size()) {
    result.failure = std::string(kApiSource) + ": " + why;
    result.timed_out = timed_out == failed;
    return result;
  }
  std::vector<TextProduct> read;
  for (const Fetched& f : fetch_all(urls, kProductLife)) {
    result.left = std::min(result.left, f.left);
    if (!f.answer.ok()) continue;
    const auto body = api_product_text(f.answer.body);
    if (!body) continue;
    if (auto product = read_text_product(*body)) read.push_back(std::move(*product));
  }
  result.products = merge_products(read);
  newest_first(result.products, now);
  return result;
}

Response ReportPages::alerts_page(const std::string& state, const StateZones& zones, bool special) {
  const PageInfo page = info(special ? StatePage::Special : StatePage::Warnings);
  const std::string title = std::string(page.title) + " for " + zones.name;
  if (services_.value(std::string(kApiSource)).empty())
    return error_response(502, "no NWS API source is configured", kFailureLife);
  const std::string url = services_.url(std::string(kApiSource), "/alerts/active?area=" + state);
  const Fetched f = fetch_all({url}, kAlertLife).front();
  if (!f.answer.ok())
    return error_response(f.answer.timed_out ? 504 : 502, std::string(kApiSource) + ": " + f.answer.error,
                          kFailureLife);
  const auto alerts = read_alerts(f.answer.body);
  if (!alerts)
    return error_response(502, std::string(kApiSource) + ": " + url + ": not an alert document", kFailureLife);
  std::vector<std::string> texts;
  for (const Alert& a : in_force(*alerts, clock_.utc()))
    if (is_special_statement(a) == special) texts.push_back(alert_text(a, state));
  return page_response(report_page(title, texts, page.none), f.left,
                       std::to_string(texts.size()) + " alerts from " + std::string(kApiSource));
}

Response ReportPages::state_page(const StateReportRoute& route) {
  const auto it = states_.find(route.state);
  if (it == states_.end()) return error_response(404, "unknown state " + route.state, seconds(60 * 60));
  const StateZones& zones = it->second;
  if (route.page == StatePage::Warnings || route.page == StatePage::Special)
    return alerts_page(route.state, zones, route.page == StatePage::Special);

  const PageInfo page = info(route.page);
  Products products;
  if (route.page == StatePage::Zone || route.page == StatePage::ShortTerm) {
    const bool zone = route.page == StatePage::Zone;
    products = zone_products(route.state, zones, zone ? "forecasts/zone" : "forecasts/nowcast",
                             zone ? kZoneForecastAge : kShortTermAge);
  } else {
    // The offices of the state are those whose zone forecasts cover it.
    // (Any forecast of the last weeks names its office.)
    const Products forecasts = zone_products(route.state, zones, "forecasts/zone", kOfficeForecastAge, false);
    if (!forecasts.failure.empty()) {
      products = forecasts;
    } else {
      std::set<std::string> offices;
      for (const TextProduct& p : forecasts.products)
        if (!p.office().empty()) offices.insert(p.office());
      std::vector<std::string_view> types;
      if (route.page == StatePage::Public) types = {"PNS"};
      if (route.page == StatePage::Hydro) types = {"RVA", "RVS", "FLS", "ESF"};
      if (route.page == StatePage::Climate) types = {"CLI", "CLM"};
      products = api_products({offices.begin(), offices.end()}, types);
      products.left = std::min(products.left, forecasts.left);
    }
  }
  if (!products.failure.empty()) return error_response(products.timed_out ? 504 : 502, products.failure, kFailureLife);
  std::vector<std::string> texts;
  for (const TextProduct& p : products.products) texts.push_back(product_text(p));
  return page_response(report_page(std::string(page.title) + " for " + zones.name, texts, page.none), products.left,
                       std::to_string(texts.size()) + " products");
}

Response ReportPages::retired_page(const RetiredReportRoute& route) {
  std::string body;
  switch (route.report) {
    case RetiredReport::CensusIncome:
      body = service::retired_page(
          "The median household income by state of the Statistical Abstract of the United States",
          "The Census Bureau ended the Statistical Abstract in 2012. Median household income by state is now in the "
          "American Community Survey tables (table S1901).",
          "https://data.census.gov");
      break;
    case RetiredReport::CensusSalary:
      body = service::retired_page(
          "The state rankings of the Statistical Abstract of the United States",
          "The Census Bureau ended the Statistical Abstract in 2012. Wages by state are now published by the Bureau of "
          "Labor Statistics (Occupational Employment and Wage Statistics).",
          "https://www.bls.gov/oes/");
      break;
    case RetiredReport::CensusLookup:
      body = service::retired_page(
          "The 1990 Census Lookup (STF3 tables by state and by zip code)",
          "The lookup service is gone. Today's census and American Community Survey tables by state and by ZIP code "
          "tabulation area are on the Census Bureau's data site.",
          "https://data.census.gov");
      break;
    case RetiredReport::CropWeather:
      body = service::retired_page("The state crop weather report",
                                   "NASS now publishes weekly state crop progress and condition reports.",
                                   "https://www.nass.usda.gov/Publications/State_Crop_Progress_and_Condition/");
      break;
  }
  Response r;
  r.content_type = std::string(kTextType);
  r.body = std::move(body);
  r.max_age = seconds(24 * 60 * 60);
  r.note = "no longer published";
  return r;
}

}  // namespace cirrodex::service
