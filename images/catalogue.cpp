#include "images/catalogue.h"

#include "platform/text.h"

namespace cirrodex {

const std::string_view kEnhancedInfraredText =
    "This is an infrared image enhanced to highlight the cloud areas and the coldest cloud tops. Since, IR images "
    "could be used to determine cloud height, these images are enhanced to highlight the highest, coldest cloud "
    "tops. Areas of strong precipitation will show up as shades of cyan. Thunderstorms will show up in blue and "
    "green..  In addition, the contrast of warmer clouds is increased so that low clouds will show up. A color bar "
    "at the bottom of the image will describe the enhancement scheme. The tick marks at the top of the bar "
    "represent 10 degree Celsius increments starting at 50C on the left and going to -110C on the right.";

const std::string_view k300mbText =
    "About box: 300 mb Wind Speeds\r\n"
    "This is a contour plot of 300 mb wind speeds in knots. The contour interval is 10 knots. This level is "
    "referred to as the jet streamlevel. Areas of strong winds at this level (winds > 100 knots or 115 mph), "
    "commonly referred to as jets, indicate areas of highatmospheric energy. These are created by strong "
    "temperature contrasts in the lower and middle tropopause and reflect areas ofpotential storm development. A "
    "strong jet (winds > 130 knots) can indicate the potential for the development of a strong lowpressure system "
    "especially when if moves over the Rocky mountains and into the Plains states. A strong jet hitting the west "
    "coastcan indicate the existence of a strong precipitation producing system.";

const std::string_view kEmptyAddressText =
    "Error - url value is empty.  Please e-mail me with the selection you made so I can fix it.";

std::string address_text(const Services& services, const CatalogueAddress& address) {
  if (address.service.empty()) return address.path;
  return services.url(address.service, address.path);
}

std::string gone_message(std::string_view title, std::string_view note, bool page) {
  return std::string(title) + "\r\n\r\nSorry, this " + (page ? "page" : "picture") + " is no longer published. " +
         std::string(note);
}

const MenuEntry* menu_entry(std::string_view key) {
  for (const MenuEntry& e : menu_entries())
    if (e.key == key) return &e;
  return nullptr;
}

const CatalogueNode* find_catalogue_node(const Services& services, std::string_view caption, std::string_view address) {
  for (const CatalogueNode& node : catalogue_tree())
    if (node.caption == caption && address_text(services, node.address) == address) return &node;
  return nullptr;
}

}  // namespace cirrodex
