/*
 * Tests the checks made before Qt starts. DisplayConfigured says whether any way to show the
 * window is set up. PlatformsToTry says which Qt platforms to attempt, and in what order.
 * DescribePlatformFailure and NoDisplayLine turn Qt's startup messages into the single line that
 * is printed when no platform opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_check.h"

namespace {

// A display name counts only when it is non-empty. A chosen platform counts on its own only if it
// needs no display: offscreen, with or without options, and minimal do, while xcb without a
// display does not. Wayland with a Wayland name counts.
TEST(QtDisplayCheck, ADisplayOrAHeadlessPlatformIsNeeded) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool configured;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, "", "", false},
      {"xcb", nullptr, nullptr, false},
      {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true},
      {"offscreen", nullptr, nullptr, true},
      {"offscreen:configfile=/tmp/screens.json", nullptr, nullptr, true},
      {"minimal", nullptr, nullptr, true},
      {"wayland", nullptr, "wayland-1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayConfigured(c.platform, c.display, c.wayland), c.configured)
        << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

// With no platform chosen, a non-empty X display puts xcb first, and a Wayland name adds wayland
// after it, separated by ';'. When there is nothing to try, the result is null.
TEST(QtDisplayCheck, X11IsPreferredWheneverThereIsAnXDisplay) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    const char* tried;
  } cases[] = {
      {nullptr, ":0", nullptr, "xcb"},
      {nullptr, ":0", "wayland-0", "xcb;wayland"},
      {nullptr, nullptr, "wayland-0", "wayland"},
      {nullptr, "", "wayland-0", "wayland"},
      {"wayland", ":0", "wayland-0", nullptr},  // the user's own choice stands
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const char* tried = PlatformsToTry(c.platform, c.display, c.wayland);
    EXPECT_STREQ(tried, c.tried) << (c.platform ? c.platform : "-") << " "
                                 << (c.display ? c.display : "-") << " "
                                 << (c.wayland ? c.wayland : "-");
  }
}

// Messages as Qt 6 prints them while it gives up on each platform.
TEST(QtDisplayCheck, TheLineNamesEachPlatformTriedAndWhyItFailed) {
  const std::string fatal =
      "This application failed to start because no Qt platform plugin could be initialized.";
  const struct {
    std::vector<std::string> messages;
    std::string described;
  } cases[] = {
      {{"could not connect to display :65000",
        "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
        "Failed to create wl_display (No such file or directory)",
        "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."},
       "X11: could not connect to display :65000; "
       "Wayland: Failed to create wl_display (No such file or directory)"},
      {{"Could not find the Qt platform plugin \"no-such-platform\" in \"\""},
       "no-such-platform: not installed"},
      {{}, fatal},
  };
  // Each platform's connection error is kept under a readable name. A plugin that cannot be found
  // is reported as not installed. With no messages at all, the fatal line is used as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(DescribePlatformFailure(c.messages, fatal), c.described);
  }
  // The printed line prefixes the description with the program name and a fixed phrase.
  EXPECT_EQ(NoDisplayLine("X11: refused"), "qingli-tts: no display could be opened: X11: refused");
}

}  // namespace
