#include "ui/main_window.h"

#include <algorithm>
#include <array>

#include "program_identity.h"
#include "ui/handlers.h"

namespace {

constexpr SliderRange kNoRange{0, 0, 0, 0, 0, 0};
// Its positions stand for the rates -10 to +10.
constexpr SliderRange kSpeedRange{0, 20, 10, 1, 5, -kSpeedSliderRateOffset};

// In creation order; for the five tab stops this is also the tab order.
// Each row is set at its control's index, so the enum names it.
constexpr auto kControls = [] {
  std::array<ControlDefinition, kMainWindowControlCount> rows{};
  rows[kEditBox1] = {
      "编辑框1", ControlKind::kEditBox, {10, 10, 350, 195}, kSampleParagraph, kNoRange,
      true,      "朗读的文字"};
  rows[kVolumeSlider] = {
      "滑块条_音量", ControlKind::kSlider, {45, 215, 210, 30}, {}, {0, 100, 50, 1, 5, 0}, true,
      "音量"};
  rows[kSpeedSlider] = {
      "滑块条_速度", ControlKind::kSlider, {45, 250, 210, 30}, {}, kSpeedRange, true, "速度"};
  rows[kReadAloudButton] = {
      "按钮_朗读", ControlKind::kPushButton, {260, 215, 100, 30}, "朗读", kNoRange, true, {}};
  rows[kPauseResumeButton] = {
      "按钮_暂停", ControlKind::kPushButton, {260, 250, 100, 30}, kPauseCaption, kNoRange, true,
      {}};
  rows[kLabel1] = {"标签1", ControlKind::kLabel, {10, 215, 30, 30}, "音量", kNoRange, false, {}};
  rows[kLabel2] = {"标签2", ControlKind::kLabel, {10, 250, 30, 30}, "速度", kNoRange, false, {}};
  return rows;
}();
static_assert(std::ranges::none_of(kControls,
                                   [](const ControlDefinition& row) { return row.name.empty(); }),
              "every control has its row");

// Nothing else of the window has a handler: not closing, not focus, not
// keys, not the edit box and not the labels.
constexpr EventBinding kBindings[] = {
    {kWindowItself, WindowEvent::kCreated, OnWindowCreated},
    {kVolumeSlider, WindowEvent::kPositionChanged, OnVolumeChanged},
    {kSpeedSlider, WindowEvent::kPositionChanged, OnSpeedChanged},
    {kReadAloudButton, WindowEvent::kClicked, OnReadAloudClicked},
    {kPauseResumeButton, WindowEvent::kClicked, OnPauseResumeClicked},
};

}  // namespace

const WindowDefinition kMainWindow{
    .title = kQingliProductName,
    .outer_size = {375, 315},
    .resizable = false,
    .minimize_box = false,
    .maximize_box = false,
    .esc_closes = true,
    .controls = kControls,
    .bindings = kBindings,
};
