#pragma once
// The program's desktop id: the reverse-domain name of the maker's web
// address. The desktop entry and the AppStream metainfo are installed under
// it, and the desktop matches windows and notifications to the menu entry by it.

namespace cirrodex {

inline constexpr const char* kDesktopId = "com.velmoraworks.Cirrodex";

}  // namespace cirrodex
