// cirrodex-inspect clean, county and fresh: the report clean-up, the county
// cut as the report window runs it, and the warning check's freshness test,
// on a saved page.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_report_window.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/county_section.h"
#include "reports/issue_time.h"
#include "reports/report_cleanup.h"
#include "tools/inspect/commands.h"

namespace cirrodex::inspect {

namespace {

std::optional<std::string> read_page(const std::string& file) {
  FileRead body = read_whole_file(file);
  if (!body.bytes) {
    std::cerr << "cirrodex-inspect: cannot read " << file << ": " << body.error << "\n";
    return std::nullopt;
  }
  return std::move(body.bytes);
}

// "YYYY-MM-DD hh:mm" as a clock reading; empty when it is not a real one.
std::optional<LocalDateTime> parse_minute(const std::string& s) {
  if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':') return std::nullopt;
  for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U, 11U, 12U, 14U, 15U})
    if (!text::is_digit(s[i])) return std::nullopt;
  const auto field = [&](std::size_t at, std::size_t n) {
    return static_cast<int>(*text::to_integer(s.substr(at, n)));
  };
  LocalDateTime t;
  t.year = field(0, 4);
  t.month = field(5, 2);
  t.day = field(8, 2);
  t.hour = field(11, 2);
  t.minute = field(14, 2);
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1] ||
      (t.month == 2 && t.day == 29 && !leap) || t.hour > 23 || t.minute > 59)
    return std::nullopt;
  return t;
}

}  // namespace

int run_clean(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("clean needs exactly one FILE");
  const auto page = read_page(args[0]);
  if (!page) return 1;
  std::cout << level2_cleaned(*page).text << '\n';
  return 0;
}

int run_county(const std::vector<std::string>& args) {
  if (args.size() != 4) return usage_error("county needs t|n, COUNTY, STATE and FILE");
  if (args[0] != "t" && args[0] != "n") return usage_error("county's mode is t or n, not " + args[0]);
  auto page = read_page(args[3]);
  if (!page) return 1;
  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  window.set_visible(true);
  window.set_county_box(args[1]);
  level2_clean(*page, window, host);
  extract_county_section(args[0] == "t" ? CountyMode::Forecast : CountyMode::Nowcast, *page, args[2], window, host);
  // The status line's texts, the window's and the main one's, and the messages, in order.
  for (const std::string& e : log.entries) {
    for (const auto& [prefix, shown_as] : {std::pair<std::string, std::string>{"report status: ", "status: "},
                                           {"status: ", "status: "},
                                           {"report message: ", "message: "},
                                           {"message: ", "message: "}}) {
      if (e.rfind(prefix, 0) == 0) {
        std::cout << shown_as << e.substr(prefix.size()) << '\n';
        break;
      }
    }
  }
  std::cout << "title=" << window.caption() << '\n' << "text=" << window.text() << '\n';
  return 0;
}

int run_fresh(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage_error("fresh needs NOW and FILE");
  const auto now = parse_minute(args[0]);
  if (!now) return usage_error("fresh needs NOW as \"YYYY-MM-DD hh:mm\", not " + args[0]);
  const auto page = read_page(args[1]);
  if (!page) return 1;
  const Freshness f = issue_freshness(*page, *now);
  switch (f.kind) {
    case Freshness::Kind::YearNotFound:
      std::cout << "year-not-found\n";
      break;
    case Freshness::Kind::Failed:
      std::cout << "failed\n";
      break;
    case Freshness::Kind::Current:
    case Freshness::Kind::NotCurrent:
      std::cout << (f.kind == Freshness::Kind::Current ? "current" : "not-current") << " issued=" << f.issued
                << " now=" << f.now << '\n';
      break;
  }
  return 0;
}

}  // namespace cirrodex::inspect
