// Any bytes as an NWS text product: no crash and no read past the input;
// a product read keeps its WMO heading first, merging it with itself adds
// nothing, and the page written from its text has no markup but its own
// (every "<" of the text is written as an entity).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/text_products.h"

using namespace cirrodex::service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto product = read_text_product(input);
  if (!product) return 0;
  if (!product->heading.starts_with(product->wmo_heading)) std::abort();
  const auto merged = merge_products({*product, *product});
  if (merged.size() != 1 || merged[0].segments.size() > product->segments.size()) std::abort();
  const std::string page = report_page("Title", {product_text(*product)}, "None");
  const std::size_t from = page.find("<pre>") + 5, to = page.rfind("</pre>");
  if (page.substr(from, to - from).find('<') != std::string::npos) std::abort();
  return 0;
}
