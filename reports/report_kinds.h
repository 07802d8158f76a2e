#pragma once
// The kinds of text report: for each short code, the menu entry that sets
// it, the status text when its fetch starts, the window's title, the
// address (a host from the services file and a path), what the window
// asks for before fetching and how the page is treated.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace cirrodex {

// What the window shows before it fetches.
enum class BeforeFetch {
  Nothing,    // it fetches as soon as it becomes active
  StateList,  // the state list and "&Get it"
  ZipBox,     // the zip box and "&Get it"
  CountyBox,  // the county box and "&Get it"
};

enum class PageTreatment {
  Cleaned,         // cleaned page shown
  CleanedFixed,    // cleaned page shown in the fixed-pitch font
  Table,           // table text up to its first address, fixed-pitch font
  CountyNowcast,   // the county's section of the short-term forecast
  CountyForecast,  // the county's section of the zone forecast
};

struct ReportKind {
  std::string_view code;
  std::string_view menu_entry;
  std::string_view status_text;
  BeforeFetch before;
  PageTreatment treatment;
};

// Every kind, in the order of the table that defines them.
const std::vector<ReportKind>& report_kinds();
// The kind of a code; nullptr for a code that is none.
const ReportKind* find_report_kind(std::string_view code);

// What an address or title is built from.
struct ReportInputs {
  std::string state;       // the state or country of the location context
  std::string city;        // the city of the location context
  std::string crop_state;  // the crop state code (may be empty)
  std::string state_list;  // the state list's text ("06,California" after "&Get it")
  std::string zip;         // the zip box's text
};

// "Cirrodex - Public Information for AL", ...
std::string report_title(std::string_view code, const ReportInputs& in);

// The service and the path of a kind's address.
struct ReportAddress {
  std::string service;
  std::string path;
};
ReportAddress report_address_parts(std::string_view code, const ReportInputs& in);

// The address of a kind. A service whose value already holds a path (a
// product that moved to an address of another shape) is the whole
// address; otherwise the kind's path goes on the service's host.
std::string report_address(const Services& services, std::string_view code, const ReportInputs& in);

}  // namespace cirrodex
