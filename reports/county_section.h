#pragma once
// The county cut of the NWS zone forecast and short-term forecast pages:
// such a page is a run of sections, each starting with the zones and
// counties it covers in capitals and ending with "$$"; the section that
// names the user's county is what the report window shows. The warning
// check cuts its pages the same way.

#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/report_window.h"

namespace cirrodex {

// "n": the short-term forecast (nowcast); "t": the zone forecast, also the
// warning check's mode.
enum class CountyMode { Nowcast, Forecast };

// The county box as it is searched for: in capitals (ASCII letters only).
std::string county_key(std::string_view county_box);

struct CountyCut {
  bool searched = false;  // the key has 2 or more characters
  bool found = false;
  std::string text;  // the section, or the whole page
};

// The section of page that names key: from the character before the
// key's first occurrence (compared exactly, anywhere, also inside longer
// words) up to the first "$$" after it; the whole page when the key is
// shorter than 2 characters or not in it.
CountyCut cut_county_section(std::string_view page, std::string_view key);

// The window's title after the cut, for the state or country.
std::string county_title(CountyMode mode, const CountyCut& cut, std::string_view key, std::string_view state);

// extract_county_section: cuts the page for the report window's county box
// with the window's status texts, cleans the page buffer again (it keeps
// the whole page; the warning check reads it), appends the section to the
// window's text and sets its title. An empty state or country beeps and
// says so instead; any failure inside ends it quietly. Returns the text
// appended (empty when nothing was).
std::string extract_county_section(CountyMode mode, std::string& page, const std::string& state, ReportWindow& window,
                                   Host& host);

}  // namespace cirrodex
