// What every toolkit does with an access to a control that is not there, or
// not of the kind the operation needs: a read gives 0 or the empty text, a
// write changes nothing, and nothing throws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/main_window.h"

inline void ExpectMisdirectedAccessRefused(Controls& controls) {
  const std::string text = controls.GetEditText(kEditBox1);
  const std::string caption = controls.GetCaption(kPauseResumeButton);
  const std::int32_t volume = controls.GetSliderPosition(kVolumeSlider);

  for (const int index : {-1, static_cast<int>(kMainWindowControlCount), 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(controls.GetSliderPosition(index), 0);
    EXPECT_EQ(controls.GetEditText(index), "");
    EXPECT_EQ(controls.GetCaption(index), "");
    controls.SetSliderPosition(index, 7);
    controls.SetCaption(index, "x");
  }
  // Each operation on each kind it is not meant for.
  for (const int index : {kEditBox1, kReadAloudButton, kLabel1}) {
    EXPECT_EQ(controls.GetSliderPosition(index), 0) << index;
    controls.SetSliderPosition(index, 7);
  }
  for (const int index : {kVolumeSlider, kReadAloudButton, kLabel1}) {
    EXPECT_EQ(controls.GetEditText(index), "") << index;
  }
  for (const int index : {kEditBox1, kVolumeSlider, kLabel1}) {
    EXPECT_EQ(controls.GetCaption(index), "") << index;
    controls.SetCaption(index, "x");
  }

  EXPECT_EQ(controls.GetEditText(kEditBox1), text);
  EXPECT_EQ(controls.GetCaption(kPauseResumeButton), caption);
  EXPECT_EQ(controls.GetSliderPosition(kVolumeSlider), volume);
}
