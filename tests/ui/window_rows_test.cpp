// The rows the scripts read the window from: every field in its place, and
// no row split by a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "ui/main_window.h"
#include "ui/window_rows.h"

namespace {

// Used for the controls that are not sliders.
constexpr SliderRange kNoRange{0, 0, 0, 0, 0, 0};

// Wraps the controls in a fixed 300 x 200 window, so a test varies only the controls and the
// title.
WindowDefinition TwoControls(std::span<const ControlDefinition> controls,
                             std::string_view title = "标题") {
  return WindowDefinition{.title = title,
                          .outer_size = {300, 200},
                          .resizable = false,
                          .minimize_box = false,
                          .maximize_box = false,
                          .esc_closes = true,
                          .controls = controls,
                          .bindings = {}};
}

TEST(WindowRows, GiveTitleSizeAndEachControlInOrder) {
  const ControlDefinition controls[] = {
      {"滑块", ControlKind::kSlider, {-5, 7, 100, 30}, {}, {0, 10, 5, 1, 2, 0}, true, {}},
      {"按钮", ControlKind::kPushButton, {1, 2, 3, 4}, "朗 读", kNoRange, true, {}},
  };
  std::ostringstream out;
  ASSERT_TRUE(WriteWindowRows(TwoControls(controls), out));
  // Each row is tab-separated fields ended by a newline. The slider's caption is empty, so its row
  // ends with a tab.
  EXPECT_EQ(out.str(),
            "title\t标题\n"
            "size\t300\t200\n"
            "control\t滑块\tslider\t-5\t7\t100\t30\t\n"
            "control\t按钮\tpush-button\t1\t2\t3\t4\t朗 读\n");
}

TEST(WindowRows, AreRefusedWhenATextWouldSplitARow) {
  // Each of tab, newline and carriage return would split a field or a row.
  for (const std::string_view text : {"a\tb", "a\nb", "a\rb"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    const ControlDefinition caption[] = {
        {"标签", ControlKind::kLabel, {0, 0, 10, 10}, text, kNoRange, false, {}}};
    const ControlDefinition name[] = {
        {text, ControlKind::kLabel, {0, 0, 10, 10}, "音量", kNoRange, false, {}}};
    // The text is tried as a caption, as a control name and as the window title. Each must be
    // refused with nothing written, not even the title and size rows that come before the control
    // rows.
    for (const WindowDefinition& definition :
         {TwoControls(caption), TwoControls(name), TwoControls({}, text)}) {
      std::ostringstream out;
      EXPECT_FALSE(WriteWindowRows(definition, out));
      EXPECT_EQ(out.str(), "");
    }
  }
}

TEST(WindowRows, HoldMainWindowWholeWithARowForEachControl) {
  std::ostringstream out;
  ASSERT_TRUE(WriteWindowRows(kMainWindow, out));
  const std::string rows = out.str();
  // One title row and one size row, plus one row per control.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2 + std::ssize(kMainWindow.controls));
}

}  // namespace
