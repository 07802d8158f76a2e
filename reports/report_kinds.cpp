#include "reports/report_kinds.h"

#include "platform/text.h"

namespace cirrodex {

namespace {

// The census tables each query asks for.
constexpr std::string_view kCensusTables =
    "/T=P1/T=P5/T=P6/T=P7/T=P13/T=P49/T=P50/T=P53/T=P54/T=P57/T=P78/T=P80/T=P80A/T=P114A/T=H5/T=H25/T=H43A/T=H61/"
    "T=H61A";

// Whether an address names more than its host: "scheme://host[:port]" and
// nothing else (a lone "/" counts as nothing) is a host.
bool has_path(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return false;
  const std::size_t slash = address.find('/', scheme + 3);
  return slash != std::string_view::npos && slash + 1 < address.size();
}

}  // namespace

const std::vector<ReportKind>& report_kinds() {
  using B = BeforeFetch;
  using T = PageTreatment;
  static const std::vector<ReportKind> kinds = {
      {"p", "&Public Information (NWS)", "Starting retrieval of Public Information...", B::Nothing, T::Cleaned},
      {"w", "&Warnings and Advisories (NWS)", "Starting retrieval of Warning Information...", B::Nothing, T::Cleaned},
      {"sw", "&Special Weather Statements (NWS)", "Starting retrieval of Special Weather Statements...", B::Nothing,
       T::Cleaned},
      {"h", "&Hydrological Data (NWS)", "Starting retrieval of Hydrological Data...", B::Nothing, T::CleanedFixed},
      {"cd", "&Climate Data (NWS)", "Starting data retrieval...", B::Nothing, T::Cleaned},
      {"ap", "US Air Pollution Levels  (EPA)", "Starting data retrieval...", B::Nothing, T::CleanedFixed},
      {"si", "US Median HH Income by State...", "Starting retrieval of US/State Median HH Incomes...", B::Nothing,
       T::Table},
      {"ss", "US State Salary Rankings...", "Starting retrieval of US State Salary Rankings...", B::Nothing, T::Table},
      {"s1", "Detail by US State...", "Starting retrieval of Census Detail by US State...", B::StateList, T::Table},
      {"s2", "Detail by US Zip...", "Starting retrieval of Census Detail by US Zip...", B::ZipBox, T::Table},
      {"cw", "Crop Weather Report by State", "Starting data retrieval...", B::StateList, T::Table},
      {"n", "&Nowcast - Short-term Forecast", "Starting retrieval of Nowcast...", B::CountyBox, T::CountyNowcast},
      {"f", "Forecast - TEXT Version... (NWS)", "Starting retrieval of Forecast...", B::CountyBox, T::CountyForecast},
  };
  return kinds;
}

const ReportKind* find_report_kind(std::string_view code) {
  for (const ReportKind& kind : report_kinds())
    if (kind.code == code) return &kind;
  return nullptr;
}

std::string report_title(std::string_view code, const ReportInputs& in) {
  const std::string head = "Cirrodex - ";
  if (code == "p") return head + "Public Information for " + in.state;
  if (code == "w") return head + "Warnings && Advisories for " + in.state;
  if (code == "sw") return head + "Special Weather Statements for " + in.state;
  if (code == "h") return head + "Hydrological data for " + in.state;
  if (code == "cd") return head + "Climate Data for " + in.state;
  if (code == "ap") return head + "US Air Pollution levels by State";
  if (code == "si") return head + "US/State Census Median HH Income";
  if (code == "ss") return head + "US Census State Rankings";
  if (code == "s1") return head + "Census Detail by State";
  if (code == "s2") return head + "Census Detail by Zip";
  if (code == "cw") return head + "Crop Weather for " + in.state;
  if (code == "n") return head + "Text Nowcast for " + in.city + ", " + in.state;
  if (code == "f") return head + "Text Forecast for " + in.city + ", " + in.state;
  return head + "Forecast";
}

ReportAddress report_address_parts(std::string_view code, const ReportInputs& in) {
  const std::string iwin = "/iwin/" + in.state + "/";
  if (code == "p") return {"nws_iwin", iwin + "public.html"};
  if (code == "w") return {"nws_iwin", iwin + "allwarnings.html"};
  if (code == "sw") return {"nws_iwin", iwin + "special.html"};
  if (code == "h") return {"nws_iwin", iwin + "hydro.html"};
  if (code == "cd") return {"nws_iwin", "/iwin/" + text::lower(in.state) + "/climate.html"};
  if (code == "n") return {"nws_iwin", iwin + "shortterm.html"};
  if (code == "f") return {"nws_iwin", iwin + "zone.html"};
  if (code == "ap") return {"report_air_pollution", "/oar/oaqps/greenbk/aycl.html"};
  if (code == "si") return {"report_census_income", "/statab/ranks/pg20.txt"};
  if (code == "ss") return {"report_census_salary", "/statab/ranks/pg18.txt"};
  if (code == "s1")
    return {"census_lookup",
            "/cdrom/lookup/906005492=/906005506=/906005514=/906005522=/CMD=RET/DB=C90STF3C1/F0=FIPS.STATE/"
            "F1=STUB.GEO/FMT=HTML/LEV=STATE/SEL=" +
                in.state_list + std::string(kCensusTables)};
  if (code == "s2")
    return {"census_lookup",
            "/cdrom/lookup/906003812=/906003889=/906003903=/906005246=/CMD=RET/DB=C90STF3B/F0=ZIP/FMT=HTML/LEV=ZIP/"
            "SEL=" +
                in.zip + std::string(kCensusTables)};
  if (code == "cw")
    return {"usda_nass",
            "/weather/cpcurr/" + text::lower(in.crop_state.empty() ? in.state : in.crop_state) + "-crop-weather"};
  return {};
}

std::string report_address(const Services& services, std::string_view code, const ReportInputs& in) {
  const ReportAddress parts = report_address_parts(code, in);
  if (parts.service.empty()) return {};
  const std::string& value = services.value(parts.service);
  return has_path(value) ? value : services.url(parts.service, parts.path);
}

}  // namespace cirrodex
