#pragma once
// Which Qt platform plugin the program asks for in a desktop session.

#include <functional>
#include <optional>
#include <string>

namespace cirrodex {

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// "xcb" in a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
// "wayland") with an X display at hand (DISPLAY set, as XWayland sets it),
// unless the user chose a platform in QT_QPA_PLATFORM; nullopt otherwise,
// leaving the choice to Qt. A Wayland client cannot place its own window nor
// give it a shape, and the skinned window needs both: through XWayland it
// keeps its shape, its saved place and the menus' places.
std::optional<std::string> session_platform(const EnvLookup& env);

// session_platform() over the process environment.
std::optional<std::string> session_platform();

}  // namespace cirrodex
