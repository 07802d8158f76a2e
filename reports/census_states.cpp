#include "reports/census_states.h"

#include <algorithm>

#include "platform/text.h"

namespace cirrodex {

const std::vector<std::string>& census_state_list() {
  static const std::vector<std::string> list = {
      "None",
      "01-Alabama",
      "02-Alaska",
      "04-Arizona",
      "05-Arkansas",
      "06-California",
      "08-Colorado",
      "09-Connecticut",
      "10-Delaware",
      "11-District of Columbia",
      "12-Florida",
      "13-Georgia",
      "15-Hawaii",
      "16-Idaho",
      "17-Illinois",
      "18-Indiana",
      "19-Iowa",
      "20-Kansas",
      "21-Kentucky",
      "22-Louisiana",
      "23-Maine",
      "24-Maryland",
      "25-Massachusetts",
      "26-Michigan",
      "27-Minnesota",
      "28-Mississippi",
      "29-Missouri",
      "30-Montana",
      "31-Nebraska",
      "32-Nevada",
      "33-New Hampshire",
      "34-New Jersey",
      "35-New Mexico",
      "36-New York",
      "37-North Carolina",
      "38-North Dakota",
      "39-Ohio",
      "40-Oklahoma",
      "41-Oregon",
      "42-Pennsylvania",
      "44-Rhode Island",
      "45-South Carolina",
      "46-South Dakota",
      "47-Tennessee",
      "48-Texas",
      "49-Utah",
      "50-Vermont",
      "51-Virginia",
      "53-Washington",
      "54-West Virginia",
      "55-Wisconsin",
      "56-Wyoming",
  };
  return list;
}

std::string census_state_selection(std::string_view list_text) {
  return text::copy(list_text, 1, 2) + "," + text::copy(list_text, 4, static_cast<std::int64_t>(list_text.size()));
}

std::string census_state_name(std::string_view list_text) {
  const auto& list = census_state_list();
  if (list_text == list.front() || std::find(list.begin() + 1, list.end(), list_text) == list.end()) return {};
  return std::string(list_text.substr(3));
}

}  // namespace cirrodex
