#pragma once
// Active alerts of the NWS alerts service (GeoJSON, "features" with their
// "properties") and how a state report page shows them: each alert in the
// layout of an NWS text product, its issue line in the issuing office's
// local time as the NWS writes it ("250 PM CDT SAT MAY 15 2027"), so that
// the program's freshness test reads it; alerts past their expiry left out.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/service_clock.h"

namespace cirrodex::service {

// A time stamp as the API writes it, "2027-05-15T14:50:00-05:00": the
// instant and the offset it was written in.
struct StampedTime {
  UtcTime instant;
  std::chrono::minutes offset{0};
};
std::optional<StampedTime> read_stamp(std::string_view text);

struct Alert {
  std::string event;        // "Tornado Warning"
  std::string headline;     // the NWS headline, else the alert's headline
  std::string sender_name;  // "NWS Birmingham AL"
  std::string area_desc;    // "Tuscaloosa, AL; Pickens, AL"
  std::string description;
  std::string instruction;
  std::string wmo_heading;       // "WFUS54 KBMX 151950", may be empty
  std::string awips_id;          // "TORBMX", may be empty
  std::vector<std::string> ugc;  // "ALC125"
  StampedTime sent;
  std::optional<UtcTime> expires;
};

// The alerts of a document; nothing when it is not such a document. Texts
// are Latin-1 (characters beyond it become "?"); alerts without a readable
// "sent" time are left out.
std::optional<std::vector<Alert>> read_alerts(std::string_view geojson);

// Whether an event goes on the special statements page rather than the
// warnings page.
bool is_special_statement(const Alert& alert);

// "250 PM CDT SAT MAY 15 2027": the time at its own offset, the zone's
// abbreviation for the state at that time (US daylight saving rules;
// Arizona, Hawaii, Puerto Rico and the Virgin Islands keep none).
std::string issue_line(const StampedTime& t, std::string_view state);

// The alert as a text product: heading, zone line, event, sender, issue
// line, headline, areas, description, instruction, "$$".
std::string alert_text(const Alert& alert, std::string_view state);

// The alerts in force at now (not expired), newest first.
std::vector<Alert> in_force(std::vector<Alert> alerts, UtcTime now);

}  // namespace cirrodex::service
