#include "reports/report_cleanup.h"

#include <algorithm>
#include <array>

#include "conditions/html_text.h"
#include "platform/text.h"

namespace cirrodex {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

std::string level2_character_pass(std::string_view t) {
  // Only four characters can start a rule; the text between them is copied
  // in one piece.
  static constexpr auto kStarts = [] {
    std::array<bool, 256> starts{};
    for (const char c : {'<', '#', 'n', '\r'}) starts[static_cast<unsigned char>(c)] = true;
    return starts;
  }();
  std::string out;
  out.reserve(t.size() + 1);
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t run = i;
    while (run < t.size() && !kStarts[static_cast<unsigned char>(t[run])]) ++run;
    out.append(t.substr(i, run - i));
    i = run;
    if (i >= t.size()) break;
    const char c = t[i];
    if (c == '<') {
      const std::size_t gt = t.find('>', i + 1);
      if (gt == std::string_view::npos) break;  // an unclosed "<" drops the rest
      i = gt + 1;
    } else if (c == '#' && t.compare(i, 5, "#176;") == 0) {
      out.push_back(text::kDegree);
      i += 5;
    } else if (c == 'n' && t.compare(i, 5, "nbsp;") == 0) {
      out.push_back(' ');
      i += 5;
    } else if (c == '\r' && t.compare(i, 5, "\r\n|\r\n") == 0) {
      out += " |  ";
      i += 5;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

CleanedPage level2_cleaned(std::string_view page) {
  const HtmlText markup = html_character_data(page);
  std::string text = level2_character_pass(markup.text);
  text.push_back(' ');
  // Trimmed in place: codes 0 to 32 at both ends.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t end = text.size();
  while (end > 0 && blank(text[end - 1])) --end;
  std::size_t start = 0;
  while (start < end && blank(text[start])) ++start;
  text.erase(end);
  text.erase(0, start);
  return {std::move(text), markup.error};
}

void level2_clean(std::string& page, ReportWindow& window, Host& host) {
  window.show_status("Level 2 parsing started...");
  CleanedPage cleaned = level2_cleaned(page);
  if (cleaned.markup_error) {
    host.show_status(text::upper("Error occurred parsing conditions. (#ikpf1)"));
    host.pause(2000);
  }
  page = std::move(cleaned.text);
  window.show_status("Level 2 parsing completed...");
}

std::string parse_text(std::string_view page) {
  const std::size_t end = std::min(page.find("http://"), page.size());
  std::string out;
  out.reserve(end + end / 16);
  for (std::size_t i = 0; i < end; ++i) {
    if (page[i] == '\n')
      out += kCrLf;
    else
      out.push_back(page[i]);
  }
  return out;
}

std::string warning_page_text(std::string_view page, std::string_view state) {
  std::string out;
  if (page.find("not currently available") != std::string_view::npos) {
    out = " Sorry, this " + std::string(state) + " information is not currently available.";
  } else {
    out.reserve(page.size() + 24);
    out.assign(page);
    out += kCrLf;
  }
  out += kCrLf;
  out += "--- End of File --";
  return out;
}

void parse_warning_html(const std::string& page, const std::string& state, ReportWindow& window) {
  window.show_status("Cirrodex - parsing data...please wait...");
  window.set_text(warning_page_text(page, state));
  window.show_status(" Thank you for using Cirrodex...");
}

}  // namespace cirrodex
