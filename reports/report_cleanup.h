#pragma once
// The clean-up of report pages: a web page of the weather service or of
// another public service becomes the plain text the report window shows.
// level2_clean takes out the markup and what is left of entities,
// parse_text cuts a census or crop table before its first address, and
// parse_warning_html shows a warnings or information page, or a fixed
// sentence when the page says it has nothing.
//
// Pages run to hundreds of kilobytes: every pass is one walk over the text.

#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/report_window.h"

namespace cirrodex {

// The character pass of the clean-up alone: "<" up to the next ">" goes
// (with no ">" after it, the rest goes), "#176;" becomes the degree sign,
// "nbsp;" a blank, CR LF "|" CR LF becomes " |  "; the rest stays.
std::string level2_character_pass(std::string_view text);

struct CleanedPage {
  std::string text;
  bool markup_error = false;  // the markup pass stopped early; text holds what it gathered
};

// The whole clean-up of a page: the markup pass (the conditions parser's
// tokenizer, character data joined), the character pass, one blank
// appended, then trimmed of codes 0 to 32 at both ends.
CleanedPage level2_cleaned(std::string_view page);

// level2_clean: cleans the page buffer in place with the report window's
// status texts; a markup error shows "#ikpf1" on the main status line for
// 2 seconds, and the text gathered so far is used.
void level2_clean(std::string& page, ReportWindow& window, Host& host);

// The page up to (not including) its first "http://", a line feed written
// CR LF (so CR LF becomes CR CR LF).
std::string parse_text(std::string_view page);

// A warnings or information page as the window shows it: the page and CR
// LF, or the not-available sentence for the state, then CR LF and
// "--- End of File --".
std::string warning_page_text(std::string_view page, std::string_view state);

// parse_warning_html: the window's text becomes warning_page_text, with
// its status texts.
void parse_warning_html(const std::string& page, const std::string& state, ReportWindow& window);

}  // namespace cirrodex
