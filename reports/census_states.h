#pragma once
// The report window's state list: "None", then the 50 states and the
// District of Columbia in alphabetical order, each as its two-digit FIPS
// state code, "-" and its name ("01-Alabama" ... "56-Wyoming").

#include <string>
#include <string_view>
#include <vector>

namespace cirrodex {

const std::vector<std::string>& census_state_list();

// What "&Get it" makes of the list's text: its first two characters, ","
// and the text from the fourth character on ("06-California" gives
// "06,California").
std::string census_state_selection(std::string_view list_text);

// The name part of an entry ("California"); empty for "None" and for a
// text that is no entry.
std::string census_state_name(std::string_view list_text);

}  // namespace cirrodex
