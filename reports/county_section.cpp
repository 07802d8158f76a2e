#include "reports/county_section.h"

#include <exception>

#include "platform/text.h"
#include "reports/report_cleanup.h"

namespace cirrodex {

std::string county_key(std::string_view county_box) { return text::upper(county_box); }

CountyCut cut_county_section(std::string_view page, std::string_view key) {
  CountyCut cut;
  cut.searched = key.size() > 1;
  std::size_t at = cut.searched ? page.find(key) : std::string_view::npos;
  if (at == std::string_view::npos) {
    cut.text.assign(page);
    return cut;
  }
  cut.found = true;
  // From the character before the name: the line break that starts its line.
  if (at > 0) --at;
  const std::string_view rest = page.substr(at);
  cut.text.assign(rest.substr(0, rest.find("$$")));
  return cut;
}

std::string county_title(CountyMode mode, const CountyCut& cut, std::string_view key, std::string_view state) {
  const std::string head =
      mode == CountyMode::Forecast ? "Cirrodex - Text Forecast for " : "Cirrodex - Text Nowcast for ";
  if (cut.found) return head + std::string(key) + " county, " + std::string(state);
  return head + std::string(state);
}

std::string extract_county_section(CountyMode mode, std::string& page, const std::string& state, ReportWindow& window,
                                   Host& host) {
  try {
    if (state.empty()) {
      host.beep();
      window.message("Sorry, State code not found.  Please reselect a location under Locations menu.");
      return {};
    }
    const std::string key = county_key(window.county_box());
    window.show_status("Parsing data...");
    if (key.size() > 1) window.show_status("parsing - looking for " + key + " county...");
    CountyCut cut = cut_county_section(page, key);
    if (cut.found) window.show_status("parsing - found " + key + " county...");
    level2_clean(page, window, host);
    window.append_text(cut.text);
    window.show_status("Parsing complete...");
    if (cut.searched && !cut.found && window.visible())
      window.message("Sorry, " + key + " county was not found.  Displaying state zone info...");
    window.set_caption(county_title(mode, cut, key, state));
    return std::move(cut.text);
  } catch (const std::exception&) {
    // The window keeps what it had.
    return {};
  }
}

}  // namespace cirrodex
