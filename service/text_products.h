#pragma once
// NWS text products as a state report page holds them: a product read into
// its heading (WMO line, AWIPS identifier, title, office and issue line) and
// its segments (each from its zone or county line to its "$$"), a set of
// products merged so that each product and each segment shows once however
// many zone files held it, and the page written in the old layout: capitals,
// CR LF line ends, preformatted, the newest product first.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrodex::service {

struct TextProduct {
  std::string wmo_heading;  // "FPUS54 KBMX 160350"
  std::string awips_id;     // "ZFPBMX"
  // The lines before the first segment, the two above included; LF line
  // ends, no blank lines at either end.
  std::string heading;
  // Each segment from its zone or county line up to and including "$$"
  // (a product without zone lines has its body as one segment).
  std::vector<std::string> segments;
  // The NWS files' "Expires:202705152130;;123456" line before the heading, UTC.
  std::optional<std::chrono::sys_seconds> expires;

  // The issuing office of the AWIPS identifier ("BMX"); empty when unknown.
  std::string office() const;
};

// A product as the NWS files and the API's productText hold it: an optional
// "Expires:" line or "000" line, the WMO heading, the AWIPS identifier, the
// rest. Nothing for text without a WMO heading ("TTAAii CCCC ddhhmm") among
// its first lines.
std::optional<TextProduct> read_text_product(std::string_view text);

// Products in the order given, each heading once, each of its segments
// once (in the order first seen).
std::vector<TextProduct> merge_products(const std::vector<TextProduct>& products);

// The product's text: heading, blank line, segments separated by blank lines.
std::string product_text(const TextProduct& product);

// A report page: the title (also the first line of its text), then the
// texts in order, each in capitals; or the sentence saying there are none
// ("Warnings are not currently available") when texts is empty. Lines end in
// CR LF. A "<" of the texts is written "&lt;", so that no clean-up takes the
// text after it for markup (the program's shows it as written; NWS text
// has hardly ever one).
std::string report_page(std::string_view title, const std::vector<std::string>& texts, std::string_view none);

// A page that says the product is no longer published and where it lives now.
std::string retired_page(std::string_view what, std::string_view why, std::string_view home);

}  // namespace cirrodex::service
