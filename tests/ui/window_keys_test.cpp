// The window's own keys as every toolkit applies them: which control Tab
// and Shift+Tab focus, when Esc closes, and where Enter goes.
#include <gtest/gtest.h>

#include <string>

#include "ui/main_window.h"
#include "ui/window_keys.h"

namespace {

constexpr KeyPress kTab{WindowKey::kTab, false, false};
constexpr KeyPress kShiftTab{WindowKey::kTab, true, false};
constexpr KeyPress kEsc{WindowKey::kEscape, false, false};
constexpr KeyPress kEnter{WindowKey::kEnter, false, false};

bool EveryControl(int) {
  return true;
}

std::string Describe(const KeyDecision& decision) {
  switch (decision.action) {
    case KeyAction::kPassOn:
      return "pass on";
    case KeyAction::kSwallow:
      return "swallow";
    case KeyAction::kMoveFocus:
      return std::string(decision.backwards ? "back to " : "to ") +
             std::string(kMainWindow.controls[static_cast<std::size_t>(decision.control)].name);
    case KeyAction::kCloseWindow:
      return "close";
  }
  return "?";
}

TEST(WindowKeys, MainWindowKeysFromEachFocus) {
  struct Case {
    KeyPress press;
    int focused;
    std::string expected;
  };
  const Case cases[] = {
      // Tab runs through the five tab stops in creation order and wraps.
      {kTab, kEditBox1, "to 滑块条_音量"},
      {kTab, kVolumeSlider, "to 滑块条_速度"},
      {kTab, kReadAloudButton, "to 按钮_暂停"},
      {kTab, kPauseResumeButton, "to 编辑框1"},
      {kShiftTab, kEditBox1, "back to 按钮_暂停"},
      {kShiftTab, kSpeedSlider, "back to 滑块条_音量"},
      // From outside the tab order (a label, or nothing): the first stop, or
      // the last one backwards.
      {kTab, kLabel1, "to 编辑框1"},
      {kTab, -1, "to 编辑框1"},
      {kShiftTab, -1, "back to 按钮_暂停"},
      // Another modifier leaves Tab and Esc to the focused control.
      {{WindowKey::kTab, false, true}, kVolumeSlider, "pass on"},
      {{WindowKey::kTab, true, true}, kVolumeSlider, "pass on"},
      {{WindowKey::kEscape, false, true}, kEditBox1, "pass on"},
      {{WindowKey::kEscape, true, false}, kEditBox1, "pass on"},
      // Esc closes from anywhere, nothing focused included.
      {kEsc, kEditBox1, "close"},
      {kEsc, kPauseResumeButton, "close"},
      {kEsc, -1, "close"},
      // Enter is the edit box's, which starts a new line; elsewhere it does
      // nothing and moves no focus.
      {kEnter, kEditBox1, "pass on"},
      {kEnter, kReadAloudButton, "swallow"},
      {kEnter, kSpeedSlider, "swallow"},
      {{WindowKey::kEnter, false, true}, kReadAloudButton, "pass on"},
      {{WindowKey::kOther, false, false}, kReadAloudButton, "pass on"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(DecideWindowKey(kMainWindow, c.press, c.focused, EveryControl)), c.expected)
        << "focused " << c.focused << ", key " << static_cast<int>(c.press.key)
        << (c.press.shift ? " with Shift" : "") << (c.press.other_modifiers ? " with Ctrl" : "");
  }
}

TEST(WindowKeys, ControlsThatCannotTakeTheFocusAreSkippedAndTabIsAlwaysConsumed) {
  const auto all_but_volume = [](int control) { return control != kVolumeSlider; };
  EXPECT_EQ(Describe(DecideWindowKey(kMainWindow, kTab, kEditBox1, all_but_volume)),
            "to 滑块条_速度");
  EXPECT_EQ(Describe(DecideWindowKey(kMainWindow, kShiftTab, kSpeedSlider, all_but_volume)),
            "back to 编辑框1");
  const auto none = [](int) { return false; };
  EXPECT_EQ(Describe(DecideWindowKey(kMainWindow, kTab, kEditBox1, none)), "swallow");
}

TEST(WindowKeys, FollowTheDefinitionNotTheMainWindowsOrder) {
  // An edit box that is not the first control, and a window Esc leaves open.
  const ControlDefinition controls[] = {
      {"button", ControlKind::kPushButton, {0, 0, 10, 10}, "ok", {}, true, {}},
      {"label", ControlKind::kLabel, {0, 20, 10, 10}, "name", {}, false, {}},
      {"edit", ControlKind::kEditBox, {0, 40, 10, 10}, "", {}, true, {}},
  };
  WindowDefinition definition = kMainWindow;
  definition.controls = controls;
  definition.esc_closes = false;

  EXPECT_EQ(DecideWindowKey(definition, kEnter, 2, EveryControl).action, KeyAction::kPassOn);
  EXPECT_EQ(DecideWindowKey(definition, kEnter, 0, EveryControl).action, KeyAction::kSwallow);
  EXPECT_EQ(DecideWindowKey(definition, kEsc, 2, EveryControl).action, KeyAction::kPassOn);
  const KeyDecision tab = DecideWindowKey(definition, kTab, 0, EveryControl);
  EXPECT_EQ(tab.action, KeyAction::kMoveFocus);
  EXPECT_EQ(tab.control, 2);
}

}  // namespace
