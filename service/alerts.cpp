#include "service/alerts.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"
#include "service/json.h"

namespace cirrodex::service {
namespace {

using namespace std::chrono;

int digits(std::string_view s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!text::is_digit(s[i])) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

std::string first_string(const JsonValue* v) {
  if (v == nullptr) return {};
  if (v->is_string()) return v->text();
  if (v->is_array() && !v->items().empty() && v->items().front().is_string()) return v->items().front().text();
  return {};
}

std::string latin1(const std::string& utf8) { return text::utf8_to_latin1(utf8); }

// Second Sunday of March 2:00 local standard time to first Sunday of November
// 2:00 local daylight time, as in force since 2007.
bool us_daylight_time(sys_seconds local_standard, int year) {
  const auto second_sunday_march = sys_days(std::chrono::year(year) / March / Sunday[2]);
  const auto first_sunday_november = sys_days(std::chrono::year(year) / November / Sunday[1]);
  return local_standard >= second_sunday_march + hours(2) && local_standard < first_sunday_november + hours(1);
}

std::string zone_abbreviation(const StampedTime& t, std::string_view state) {
  const long off = static_cast<long>(t.offset.count());
  const std::string st = text::upper(state);
  if (st == "PR" || st == "VI") return off == -240 ? "AST" : "";
  if (st == "HI") return off == -600 ? "HST" : "";
  if (st == "AZ" && off == -420) return "MST";
  // The standard offsets of the zones, west to east.
  struct Zone {
    long standard;
    const char* abbreviation[2];
  };
  static constexpr Zone kZones[] = {{-600, {"HST", "HDT"}}, {-540, {"AKST", "AKDT"}}, {-480, {"PST", "PDT"}},
                                    {-420, {"MST", "MDT"}}, {-360, {"CST", "CDT"}},   {-300, {"EST", "EDT"}}};
  const auto local = floor<seconds>(t.instant) + t.offset;
  const int year = static_cast<int>(year_month_day(floor<days>(local)).year());
  for (const Zone& z : kZones) {
    const bool dst = us_daylight_time(floor<seconds>(t.instant) + minutes(z.standard), year);
    if (z.standard + (dst ? 60 : 0) == off) return z.abbreviation[dst ? 1 : 0];
  }
  return "";
}

// "2030" for the expiry group of a zone line: ddhhmm in UTC.
std::string ugc_time(UtcTime t) {
  const auto day = floor<days>(t);
  const year_month_day ymd(day);
  const hh_mm_ss hms(floor<minutes>(t - day));
  char out[16];
  std::snprintf(out, sizeof out, "%02u%02ld%02ld", static_cast<unsigned>(ymd.day()),
                static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()));
  return out;
}

// Zone codes as a zone line, "ALC125-ALC107-152030-", wrapped at 66 columns
// as the NWS does.
std::string ugc_line(const std::vector<std::string>& codes, const std::optional<UtcTime>& expires) {
  std::vector<std::string> parts = codes;
  if (expires) parts.push_back(ugc_time(*expires));
  std::string out, line;
  for (const std::string& p : parts) {
    if (line.size() + p.size() + 1 > 66) {
      out += line + "\n";
      line.clear();
    }
    line += p + "-";
  }
  return out + line;
}

// "NWS Birmingham AL" becomes "National Weather Service Birmingham AL".
std::string sender(std::string_view name) {
  if (name.starts_with("NWS ")) return "National Weather Service " + std::string(name.substr(4));
  return std::string(name);
}

}  // namespace

std::optional<StampedTime> read_stamp(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS then Z or +HH:MM / -HH:MM
  if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
  const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
  const int h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
  // Years the clock's nanoseconds hold, with room to spare.
  if (y < 1970 || y > 2200 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60)
    return std::nullopt;
  const year_month_day ymd{std::chrono::year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  if (!ymd.ok()) return std::nullopt;
  std::size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    ++at;
    while (at < s.size() && text::is_digit(s[at])) ++at;
  }
  minutes offset{0};
  if (at < s.size() && s[at] == 'Z') {
    ++at;
  } else if (at + 6 == s.size() && (s[at] == '+' || s[at] == '-') && s[at + 3] == ':') {
    const int oh = digits(s, at + 1, 2), om = digits(s, at + 4, 2);
    if (oh < 0 || oh > 14 || om < 0 || om > 59) return std::nullopt;
    offset = minutes(oh * 60 + om) * (s[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != s.size()) return std::nullopt;
  const auto local = sys_days(ymd) + hours(h) + minutes(mi) + seconds(se);
  return StampedTime{local - offset, offset};
}

std::optional<std::vector<Alert>> read_alerts(std::string_view geojson) {
  const std::optional<JsonValue> doc = parse_json(geojson);
  if (!doc) return std::nullopt;
  const JsonValue* features = doc->member("features");
  if (features == nullptr || !features->is_array()) return std::nullopt;
  std::vector<Alert> out;
  for (const JsonValue& f : features->items()) {
    const JsonValue* p = f.member("properties");
    if (p == nullptr || !p->is_object()) continue;
    const auto sent = read_stamp(p->string_member("sent"));
    if (!sent) continue;
    Alert a;
    a.sent = *sent;
    if (const auto e = read_stamp(p->string_member("expires"))) a.expires = e->instant;
    a.event = latin1(p->string_member("event"));
    a.sender_name = latin1(p->string_member("senderName"));
    a.area_desc = latin1(p->string_member("areaDesc"));
    a.description = latin1(p->string_member("description"));
    a.instruction = latin1(p->string_member("instruction"));
    const JsonValue* parameters = p->member("parameters");
    if (parameters != nullptr) {
      a.headline = latin1(first_string(parameters->member("NWSheadline")));
      a.wmo_heading = latin1(first_string(parameters->member("WMOidentifier")));
      a.awips_id = latin1(first_string(parameters->member("AWIPSidentifier")));
    }
    if (a.headline.empty()) a.headline = latin1(p->string_member("headline"));
    if (const JsonValue* geocode = p->member("geocode"); geocode != nullptr)
      if (const JsonValue* ugc = geocode->member("UGC"); ugc != nullptr)
        for (const JsonValue& code : ugc->items())
          if (code.is_string() && code.text().size() <= 16) a.ugc.push_back(latin1(code.text()));
    out.push_back(std::move(a));
  }
  return out;
}

bool is_special_statement(const Alert& alert) { return text::iequals(alert.event, "Special Weather Statement"); }

std::string issue_line(const StampedTime& t, std::string_view state) {
  static constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const auto local = floor<minutes>(t.instant) + t.offset;
  const auto day = floor<days>(local);
  const year_month_day ymd(day);
  const hh_mm_ss hms(local - day);
  const long hour = hms.hours().count();
  const long hour12 = hour % 12 == 0 ? 12 : hour % 12;
  std::string zone = zone_abbreviation(t, state);
  if (zone.empty()) {
    // An offset no US zone has: write it as the NWS writes UTC offsets.
    zone = t.offset.count() == 0 ? "UTC" : "UTC" + std::to_string(t.offset.count() / 60);
  }
  char out[64];
  std::snprintf(out, sizeof out, "%ld%02ld %s %s %s %s %u %d", hour12, static_cast<long>(hms.minutes().count()),
                hour < 12 ? "AM" : "PM", zone.c_str(), kDays[weekday(day).c_encoding()],
                kMonths[static_cast<unsigned>(ymd.month()) - 1], static_cast<unsigned>(ymd.day()),
                static_cast<int>(ymd.year()));
  return out;
}

std::string alert_text(const Alert& a, std::string_view state) {
  std::string out;
  if (!a.wmo_heading.empty()) out += a.wmo_heading + "\n";
  if (!a.awips_id.empty()) out += a.awips_id + "\n";
  if (!a.ugc.empty()) out += ugc_line(a.ugc, a.expires) + "\n";
  out += "\n" + a.event + "\n" + sender(a.sender_name) + "\n" + issue_line(a.sent, state) + "\n\n";
  if (!a.headline.empty()) out += "..." + a.headline + "...\n\n";
  if (!a.area_desc.empty()) out += "AREAS: " + a.area_desc + "\n\n";
  if (!text::trim(a.description).empty()) out += text::trim(a.description) + "\n\n";
  if (!text::trim(a.instruction).empty())
    out += "PRECAUTIONARY/PREPAREDNESS ACTIONS...\n\n" + text::trim(a.instruction) + "\n\n";
  return out + "$$\n";
}

std::vector<Alert> in_force(std::vector<Alert> alerts, UtcTime now) {
  std::erase_if(alerts, [&](const Alert& a) { return a.expires && *a.expires <= now; });
  std::stable_sort(alerts.begin(), alerts.end(),
                   [](const Alert& x, const Alert& y) { return x.sent.instant > y.sent.instant; });
  return alerts;
}

}  // namespace cirrodex::service
