// What a screen reader is told about the window, through Qt's accessibility
// interface (the same one its AT-SPI bridge reads).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QSlider>
#include <string>

#include "qt_fixture.h"

namespace {

using QtAccessibility = QtWindowTest;

// Converts to UTF-8 so the result compares with the string literals below.
std::string Text(QAccessibleInterface* accessible, QAccessible::Text kind) {
  return accessible->text(kind).toStdString();
}

TEST_F(QtAccessibility, WindowIsAFrameNamedByItsTitle) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(toolkit.window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  // The window's accessible name is its title text.
  EXPECT_EQ(Text(window, QAccessible::Name), "青栎工坊文字转语音工具");
}

TEST_F(QtAccessibility, EveryControlIsNamed) {
  const struct {
    int index;
    QAccessible::Role role;
    const char* name;
  } cases[] = {
      {kEditBox1, QAccessible::EditableText, "朗读的文字"},
      {kVolumeSlider, QAccessible::Slider, "音量"},
      {kSpeedSlider, QAccessible::Slider, "速度"},
      {kReadAloudButton, QAccessible::Button, "朗读"},
      {kPauseResumeButton, QAccessible::Button, "暂停"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Control(c.index));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), c.role);
    EXPECT_EQ(Text(control, QAccessible::Name), c.name);
  }
}

// The accessible name follows the caption that each click sets; it does not stay at the caption
// the button was created with.
TEST_F(QtAccessibility, PauseButtonIsNamedByItsCurrentCaption) {
  auto* button = static_cast<QPushButton*>(Control(kPauseResumeButton));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
  button->click();
  EXPECT_EQ(Text(accessible, QAccessible::Name), "恢复");
  button->click();
  EXPECT_EQ(Text(accessible, QAccessible::Name), "暂停");
}

TEST_F(QtAccessibility, LabelsLabelTheirSliders) {
  const struct {
    int label;
    int slider;
  } cases[] = {{kLabel1, kVolumeSlider}, {kLabel2, kSpeedSlider}};
  for (const auto& c : cases) {
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(Control(c.slider));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(Control(c.label));
    // Each slider must be labelled by exactly one object, and that object must be its own label.
    const auto labelled_by = slider->relations(QAccessible::Label);
    ASSERT_EQ(labelled_by.size(), 1) << c.slider;
    EXPECT_EQ(labelled_by.front().first->object(), label->object());
  }
}

// The accessible value is derived from the raw position. Volume reports its position as it is.
// Speed reports position minus 10, so positions 0, 10 and 20 read as -10, 0 and 10, and the
// announced text carries the same number.
TEST_F(QtAccessibility, SlidersAnnounceWhatTheirPositionStandsFor) {
  const struct {
    int index;
    int position;
    int value;
  } cases[] = {
      {kVolumeSlider, 0, 0}, {kVolumeSlider, 100, 100}, {kSpeedSlider, 0, -10},
      {kSpeedSlider, 10, 0}, {kSpeedSlider, 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " at " << c.position);
    toolkit.SetSliderPosition(c.index, c.position);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(Control(c.index));
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), c.value);
    EXPECT_EQ(Text(slider, QAccessible::Value), std::to_string(c.value));
  }
  // The speed slider's announced range is the shifted one, -10 to 10.
  QAccessibleValueInterface* speed =
      QAccessible::queryAccessibleInterface(Control(kSpeedSlider))->valueInterface();
  EXPECT_EQ(speed->minimumValue().toInt(), -10);
  EXPECT_EQ(speed->maximumValue().toInt(), 10);
}

}  // namespace
