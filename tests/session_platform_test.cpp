// The platform plugin chosen from the session's environment.
#include "platform/session_platform.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace cirrodex {
namespace {

struct Case {
  const char* name;
  std::map<std::string, std::string> env;
  std::optional<std::string> expected;
};

class SessionPlatform : public testing::TestWithParam<Case> {};

TEST_P(SessionPlatform, ChoosesFromTheEnvironment) {
  const Case& c = GetParam();
  const auto lookup = [&c](const char* name) -> std::optional<std::string> {
    const auto it = c.env.find(name);
    if (it == c.env.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(session_platform(lookup), c.expected);
}

const std::optional<std::string> kXcb = std::string("xcb");

INSTANTIATE_TEST_SUITE_P(
    Env, SessionPlatform,
    testing::Values(Case{"WaylandDisplayWithXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, kXcb},
                    Case{"SessionTypeWithXWayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, kXcb},
                    Case{"BothWaylandSigns",
                         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}},
                         kXcb},
                    Case{"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
                    Case{"WaylandWithEmptyDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, std::nullopt},
                    Case{"UserChoseWayland",
                         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
                         std::nullopt},
                    Case{"UserChoseOffscreen",
                         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}},
                         std::nullopt},
                    Case{"EmptyChoiceIsNoChoice",
                         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
                         kXcb},
                    Case{"X11Session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, std::nullopt},
                    Case{"PlainX", {{"DISPLAY", ":0"}}, std::nullopt},
                    Case{"EmptyWaylandDisplay", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, std::nullopt},
                    Case{"TtySession", {{"XDG_SESSION_TYPE", "tty"}}, std::nullopt},
                    Case{"NothingSet", {}, std::nullopt}),
    [](const testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace cirrodex
