#include "images/local_name.h"

#include "platform/text.h"

namespace cirrodex {

namespace {

// Files the program keeps in its data folder: a picture must not replace
// one (closing the image window deletes the picture's file).
constexpr std::string_view kOwnFiles[] = {"Cirrodex.log", "forecast.html", "cirrodex.bmp", "Chart.bmp", "Head.txt"};

}  // namespace

std::string last_segment(std::string_view address) {
  const std::size_t cut = address.find_last_of("/\\:");
  return std::string(cut == std::string_view::npos ? address : address.substr(cut + 1));
}

std::string safe_local_name(std::string_view name) {
  std::string out;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 32 && c != '/' && c != '\\' && c != 127) out += c;
  if (out.empty() || out == "." || out == "..") out = "image";
  if (out.size() > kMaxLocalName) {
    const std::size_t dot = out.rfind('.');
    std::string ext = dot != std::string::npos && out.size() - dot <= 10 ? out.substr(dot) : std::string();
    out = out.substr(0, kMaxLocalName - ext.size()) + ext;
  }
  for (const std::string_view own : kOwnFiles)
    if (text::iequals(out, own)) return "image-" + out;
  return out;
}

std::string local_name_for(std::string_view address) { return safe_local_name(last_segment(address)); }

}  // namespace cirrodex
