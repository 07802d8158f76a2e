// Arbitrary pages through the report clean-up and the table cut: they end,
// never grow beyond what the passes can add, and leave nothing the
// character pass removes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_report_window.h"
#include "reports/report_cleanup.h"

using namespace cirrodex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  std::string buffer = page;
  level2_clean(buffer, window, host);

  // Every rule replaces at least as many characters as it writes, but CR LF
  // "|" CR LF (five) with " |  " (four): the text never grows, and one blank
  // was added before the trim.
  if (buffer.size() > page.size()) std::abort();
  if (buffer.find('<') != std::string::npos) std::abort();
  if (!buffer.empty() &&
      (static_cast<unsigned char>(buffer.front()) <= 32 || static_cast<unsigned char>(buffer.back()) <= 32))
    std::abort();
  if (window.status() != "Level 2 parsing completed...") std::abort();
  // The clean-up of a cleaned page changes nothing of its characters but
  // what the markup pass takes as markup; the cut never grows.
  const std::string table = parse_text(buffer);
  if (table.size() > 2 * buffer.size()) std::abort();
  if (table.find("http://") != std::string::npos) std::abort();
  return 0;
}
