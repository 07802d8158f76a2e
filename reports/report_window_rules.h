#pragma once
// The report window's rules that need no window: the text size from the
// settings, where the rows go when the window is resized, the search of
// its find dialog, and the lines it prints and saves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrodex {

struct ReportFontSize {
  int points = 8;
  bool large = false;  // "&Large font" checked, else "&Small font"
};
// Ffontsiz: used when present and not below "1" in text order; "12" checks
// "&Large font"; otherwise 8 points.
ReportFontSize report_font_size(std::string_view ffontsiz);

// Where the window's parts go for a window of width x height pixels (the
// whole window, frame included). A row's top is measured from the top of
// the window; a missing top leaves the row where it is.
struct ReportLayout {
  int text_width = 0;
  int text_height = 0;
  std::optional<int> county_row_top;
  std::optional<int> state_row_top;
  std::optional<int> get_it_top;
};
ReportLayout report_layout(std::string_view kind, int width, int height);

// The first place at or after from (0-based) where needle occurs, letter
// case compared; empty when there is none.
std::optional<std::size_t> find_downwards(std::string_view text, std::string_view needle, std::size_t from);

// The printed page: every line of the text, then a blank line, an empty
// line and the footer.
std::vector<std::string> printed_report_lines(std::string_view text);
inline constexpr std::string_view kPrintedFooter = "[Printed from Cirrodex (by Velmoraworks).]";

// The saved text file: the header with the stamp (short date, blank, long
// time), an empty line, the text, an empty line, the footer and the
// program's home page.
std::vector<std::string> saved_report_lines(std::string_view stamp, std::string_view text, std::string_view home_page);

}  // namespace cirrodex
