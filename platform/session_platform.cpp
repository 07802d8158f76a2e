#include "platform/session_platform.h"

#include <cstdlib>

namespace cirrodex {

namespace {

// Set and not empty: an empty variable names nothing.
bool has(const EnvLookup& env, const char* name) {
  const std::optional<std::string> value = env(name);
  return value && !value->empty();
}

}  // namespace

std::optional<std::string> session_platform(const EnvLookup& env) {
  if (has(env, "QT_QPA_PLATFORM")) return std::nullopt;
  const std::optional<std::string> session = env("XDG_SESSION_TYPE");
  const bool wayland = has(env, "WAYLAND_DISPLAY") || (session && *session == "wayland");
  if (!wayland || !has(env, "DISPLAY")) return std::nullopt;
  return std::string("xcb");
}

std::optional<std::string> session_platform() {
  return session_platform([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace cirrodex
