#pragma once
// Local file names of downloaded pictures. The image goes into the data
// folder under a bare name taken from its address by the catalogue's rule;
// whatever the address holds ("../", "/", a NUL, a thousand characters), the
// name that comes out is one plain file in that folder, keeps its
// extension (which chooses the decoder) and never names one of the
// program's own files.

#include <string>
#include <string_view>

namespace cirrodex {

// The catalogue's rule: every "/" of the address taken as "\", then the
// part after the last "\" or ":" ("http://host/a/LATEST.jpg" gives
// "LATEST.jpg").
std::string last_segment(std::string_view address);

// The name made safe: control characters (NUL among them) and path
// separators dropped, "", "." and ".." replaced by "image", at most
// kMaxLocalName bytes with the extension kept, and the program's own
// files ("Cirrodex.log", "forecast.html", ...) prefixed with "image-".
inline constexpr std::size_t kMaxLocalName = 120;
std::string safe_local_name(std::string_view name);

// safe_local_name(last_segment(address)).
std::string local_name_for(std::string_view address);

}  // namespace cirrodex
