#include "reports/report_window_rules.h"

#include "platform/text.h"

namespace cirrodex {

ReportFontSize report_font_size(std::string_view ffontsiz) {
  if (ffontsiz == "n/a" || ffontsiz < std::string_view("1")) return {};
  const auto points = text::to_integer(ffontsiz);
  if (!points || *points < 1 || *points > 400) return {};
  return {static_cast<int>(*points), ffontsiz == "12"};
}

ReportLayout report_layout(std::string_view kind, int width, int height) {
  ReportLayout l;
  l.text_width = width - 7;
  const bool table_or_later = kind == "h" || kind == "ap" || kind == "cw" || (kind >= std::string_view("p"));
  if (kind == "s1" || kind == "s2") {
    l.state_row_top = height - 130;
    l.get_it_top = height - 100;
    l.text_height = height - 150;
  } else if (table_or_later) {
    l.text_height = height - 64;
  } else {
    l.county_row_top = height - 130;
    l.get_it_top = height - 100;
    l.text_height = height - 150;
  }
  return l;
}

std::optional<std::size_t> find_downwards(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty() || from > text.size()) return std::nullopt;
  const std::size_t at = text.find(needle, from);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::vector<std::string> printed_report_lines(std::string_view text) {
  std::vector<std::string> out;
  for (const std::string_view line : text::lines(text)) out.emplace_back(line);
  out.emplace_back(" ");
  out.emplace_back("");
  out.emplace_back(kPrintedFooter);
  return out;
}

std::vector<std::string> saved_report_lines(std::string_view stamp, std::string_view text, std::string_view home_page) {
  std::vector<std::string> out;
  out.push_back("Cirrodex text file - created: " + std::string(stamp));
  out.emplace_back("");
  for (const std::string_view line : text::lines(text)) out.emplace_back(line);
  out.emplace_back("");
  out.emplace_back("Saved with Cirrodex, the desktop weather program by Velmoraworks.");
  out.emplace_back(home_page);
  return out;
}

}  // namespace cirrodex
