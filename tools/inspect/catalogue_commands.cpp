// cirrodex-inspect catalogue: the image selector's fixed nodes in tree
// order, one a line: the depth (0 for the top level), a tab, the caption as
// its bytes stand, a tab, the address as published with its host from the
// services file, or the marker (empty for categories). Made for comparing
// and reviewing the catalogue, so nothing is reworded.
#include <iostream>

#include "images/catalogue.h"
#include "platform/services.h"
#include "resources/builtin.h"
#include "tools/inspect/commands.h"

namespace cirrodex::inspect {

int run_catalogue(const std::vector<std::string>& args) {
  if (!args.empty()) return usage_error("catalogue takes no arguments");
  // The hosts as the program sees them: the built-in list and the user's copy.
  const LoadedServices loaded = load_services(*builtin_resource("SERVICES", "CONF"));
  for (const std::string& problem : loaded.problems) std::cerr << "cirrodex-inspect: " << problem << '\n';
  for (const CatalogueNode& node : catalogue_tree())
    std::cout << node.depth << '\t' << node.caption << '\t' << address_text(loaded.services, node.address) << '\n';
  return 0;
}

}  // namespace cirrodex::inspect
