#include "service/text_products.h"

#include <set>

#include "platform/text.h"

namespace cirrodex::service {
namespace {

bool is_upper_or_digit(char c) { return (c >= 'A' && c <= 'Z') || text::is_digit(c); }

// "FPUS54 KBMX 160350" (a trailing retransmission group such as "RRA" may follow).
bool is_wmo_heading(std::string_view line) {
  if (line.size() < 18 || line[6] != ' ' || line[11] != ' ') return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (!is_upper_or_digit(line[i])) return false;
  for (std::size_t i = 7; i < 11; ++i)
    if (line[i] < 'A' || line[i] > 'Z') return false;
  for (std::size_t i = 12; i < 18; ++i)
    if (!text::is_digit(line[i])) return false;
  return line.size() == 18 || line[18] == ' ';
}

// A zone or county line opens a segment: "ALZ001>010-160500-", "ALC125-".
bool is_ugc_line(std::string_view line) {
  if (line.size() < 7) return false;
  for (std::size_t i = 0; i < 2; ++i)
    if (line[i] < 'A' || line[i] > 'Z') return false;
  if (line[2] != 'Z' && line[2] != 'C') return false;
  for (std::size_t i = 3; i < 6; ++i)
    if (!text::is_digit(line[i])) return false;
  return line[6] == '-' || line[6] == '>';
}

// "202705152130;;123456": YYYYMMDDhhmm in UTC.
std::optional<std::chrono::sys_seconds> expires_time(std::string_view s) {
  using namespace std::chrono;
  if (s.size() < 12) return std::nullopt;
  int v[5] = {};
  const std::size_t widths[5] = {4, 2, 2, 2, 2};
  for (std::size_t k = 0, at = 0; k < 5; at += widths[k++]) {
    for (std::size_t c = at; c < at + widths[k]; ++c) {
      if (!text::is_digit(s[c])) return std::nullopt;
      v[k] = v[k] * 10 + (s[c] - '0');
    }
  }
  const year_month_day day{year(v[0]), month(static_cast<unsigned>(v[1])),
                           std::chrono::day(static_cast<unsigned>(v[2]))};
  if (v[0] < 1970 || v[0] > 2200 || !day.ok() || v[3] > 23 || v[4] > 59) return std::nullopt;
  return sys_days(day) + hours(v[3]) + minutes(v[4]);
}

std::string joined(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
  while (from < to && text::trim(lines[from]).empty()) ++from;
  while (to > from && text::trim(lines[to - 1]).empty()) --to;
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    out.append(lines[i]);
    out += '\n';
  }
  return out;
}

std::string escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

// LF or CR LF in, CR LF out.
std::string crlf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (char c : s) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string TextProduct::office() const {
  return awips_id.size() >= 4 && awips_id.size() <= 6 ? awips_id.substr(3) : std::string();
}

std::optional<TextProduct> read_text_product(std::string_view body) {
  std::vector<std::string_view> lines;
  for (std::string_view line : text::lines(body)) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  // The heading comes after blank lines and at most two others: the files'
  // "Expires:" line, the API's "000".
  TextProduct p;
  std::size_t i = 0;
  for (int others = 0; i < lines.size(); ++i) {
    const std::string line = text::trim(lines[i]);
    if (line.empty()) continue;
    if (is_wmo_heading(line) || ++others > 2) break;
    if (line.starts_with("Expires:")) p.expires = expires_time(line.substr(8));
  }
  if (i >= lines.size()) return std::nullopt;
  const std::string wmo = text::trim(lines[i]);
  if (!is_wmo_heading(wmo)) return std::nullopt;
  p.wmo_heading = wmo;
  const std::size_t start = i++;
  if (i < lines.size()) {
    const std::string awips = text::trim(lines[i]);
    bool ok = awips.size() >= 4 && awips.size() <= 6;
    for (char c : awips) ok = ok && is_upper_or_digit(c);
    if (ok) p.awips_id = awips;
  }
  std::size_t first_segment = lines.size();
  for (std::size_t k = i; k < lines.size(); ++k) {
    if (is_ugc_line(lines[k])) {
      first_segment = k;
      break;
    }
  }
  if (first_segment == lines.size()) {
    // No zone lines: the first block of lines is the heading, the rest
    // one segment.
    std::size_t k = i;
    while (k < lines.size() && !text::trim(lines[k]).empty()) ++k;
    p.heading = wmo + "\n" + joined(lines, start + 1, k);
    if (std::string rest = joined(lines, k, lines.size()); !rest.empty()) p.segments.push_back(std::move(rest));
    return p;
  }
  p.heading = wmo + "\n" + joined(lines, start + 1, first_segment);
  std::size_t from = first_segment;
  for (std::size_t k = first_segment; k < lines.size(); ++k) {
    if (text::trim(lines[k]) == "$$") {
      if (std::string seg = joined(lines, from, k + 1); !seg.empty()) p.segments.push_back(std::move(seg));
      from = k + 1;
    }
  }
  if (std::string rest = joined(lines, from, lines.size()); !rest.empty()) p.segments.push_back(std::move(rest));
  return p;
}

std::vector<TextProduct> merge_products(const std::vector<TextProduct>& products) {
  std::vector<TextProduct> out;
  std::vector<std::set<std::string>> seen;
  for (const TextProduct& p : products) {
    std::size_t at = 0;
    while (at < out.size() && out[at].heading != p.heading) ++at;
    if (at == out.size()) {
      TextProduct head = p;
      head.segments.clear();
      out.push_back(std::move(head));
      seen.emplace_back();
    }
    for (const std::string& segment : p.segments)
      if (seen[at].insert(segment).second) out[at].segments.push_back(segment);
  }
  return out;
}

std::string product_text(const TextProduct& product) {
  std::string out = product.heading;
  for (const std::string& segment : product.segments) out += "\n" + segment;
  return out;
}

std::string report_page(std::string_view title, const std::vector<std::string>& texts, std::string_view none) {
  std::string body;
  if (texts.empty()) {
    body += std::string(none) + ".\n";
  } else {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) body += "\n";
      body += escaped(text::upper(texts[i]));
    }
  }
  const std::string t = escaped(title);
  return crlf("<html>\n<head><title>" + t + "</title></head>\n<body>\n<pre>\n" + body + "</pre>\n</body>\n</html>\n");
}

std::string retired_page(std::string_view what, std::string_view why, std::string_view home) {
  return crlf(std::string(what) + " is no longer published.\n\n" + std::string(why) +
              "\n\nIts current home: " + std::string(home) + "\n");
}

}  // namespace cirrodex::service
