#include "conditions/forecast_page.h"

#include <exception>

#include "platform/text.h"

namespace cirrodex {

std::string forecast_page(std::string_view document, const ForecastPageSite& site) {
  std::string page = text::replace_all(document, "Forecast and Conditions for", "Forecast for");
  if (const std::int64_t end = text::find(page, "End of Forecast"); end > 0) {
    // Without "Other Weather Links" the copy starts at the first character
    // and keeps the whole document (its position 0 counts as 1).
    const std::int64_t links = text::find(page, "Other Weather Links");
    const auto size = static_cast<std::int64_t>(page.size());
    page = text::copy(page, 1, end - 1) + "</TABLE><HR><CENTER><B>" + text::copy(page, links, size - links);
  }
  page = text::replace_all(page, "\"/ski/", "\"" + site.service + "/ski/");
  page = text::replace_all(page, "/graphics/", site.service + "/graphics/");
  page = text::replace_all(page, "/MAR/", site.service + "/MAR/");
  page = text::replace_all(page, "extended", "<BR>extended");
  page = text::replace_all(page, "Extended", "<BR>Extended");
  page += "\r\n<BR>\r\n";
  page += kForecastCredit;
  page += "\r\n<A HREF=\"" + site.home_page + "\">Cirrodex on the web</A>!\r\n";
  return page;
}

void write_forecast_file(Settings& settings, Host& host, DataFiles& files, std::string_view document, bool force,
                         const ForecastPageSite& site) {
  if (settings.get("Datasource") == "2" && !force) return;
  bool written = false;
  try {
    written = files.write(std::string(kForecastFile), forecast_page(document, site));
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) host.message_box(std::string(kForecastFileError), MessageKind::Error, MessageButtons::Ok);
}

}  // namespace cirrodex
