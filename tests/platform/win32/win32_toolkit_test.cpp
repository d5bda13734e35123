// The Win32 toolkit inside its own process: what another process cannot see
// of the window under Wine (fonts, icons) and the exact handling of the
// controls' notifications.
#include "win32_toolkit.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "control_access.h"
#include "display_scale.h"
#include "ui/main_window.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One event as the test saw it; the defaulted equality lets ElementsAre compare source, event and
// position together, so a wrong position fails just as a wrong source would.
struct RaisedEvent {
  EventSource source;
  WindowEvent event;
  std::int32_t position;  // of the source slider when the event came
  bool operator==(const RaisedEvent&) const = default;
};

// Records every event the toolkit raises and counts its reports of destruction; tests clear raised
// between steps, so each check sees only what that step caused.
class RecordingEvents final : public ToolkitEvents {
 public:
  explicit RecordingEvents(Toolkit& toolkit) : toolkit_(toolkit) {}

  // The slider's position is read back from the toolkit while the event is being handled, so a
  // recorded position is what the toolkit held at that moment; sources other than the two sliders
  // record 0.
  void OnEvent(EventSource source, WindowEvent event) override {
    const bool slider = source == kVolumeSlider || source == kSpeedSlider;
    raised.push_back({source, event, slider ? toolkit_.GetSliderPosition(source) : 0});
  }
  void OnWindowDestroyed() override { ++destroyed; }

  std::vector<RaisedEvent> raised;
  int destroyed = 0;

 private:
  Toolkit& toolkit_;
};

class Win32ToolkitTest : public testing::Test {
 protected:
  // Builds the window in the order the toolkit requires: the window, then every control in index
  // order (an out-of-order index is refused, as the destruction test shows), then the controls
  // shown and the window last. Any failed step ends the test through ASSERT.
  void SetUp() override {
    ASSERT_TRUE(toolkit_.CreateMainWindow(kMainWindow, {100, 80}, events_));
    for (std::size_t i = 0; i < kMainWindow.controls.size(); ++i) {
      ASSERT_TRUE(toolkit_.CreateControl(static_cast<int>(i), kMainWindow.controls[i]));
    }
    toolkit_.ShowControls();
    toolkit_.ShowMainWindow();
  }

  // Handles what is waiting in the queue, as the loop would.
  static void Pump() {
    MSG message;
    // PeekMessageW with no window takes every message queued for this thread, those for the
    // controls included, and returns false once the queue is empty, so Pump never blocks.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND control(int index) const { return toolkit_.control(index); }

  // The control's outer rectangle in the window's client area.
  RECT RectOf(int index) const {
    RECT rect;
    GetWindowRect(control(index), &rect);
    // With a count of 2, MapWindowPoints treats the RECT as its two corner points and turns both
    // from screen coordinates into the main window's client coordinates.
    MapWindowPoints(nullptr, toolkit_.window(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // toolkit_ is declared before events_, so events_ is built with a constructed toolkit and
  // destroyed before it.
  Win32Toolkit toolkit_{GetModuleHandleW(nullptr)};
  RecordingEvents events_{toolkit_};
};

TEST_F(Win32ToolkitTest, WindowAndControlsUseTheDefaultGuiFontAndTheProgramIcon) {
  // WM_GETFONT answers with the font handle as an LRESULT, so the stock font is cast the same way
  // for an exact handle comparison.
  const auto gui_font = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  // Trackbars draw no text and keep no font; every other control must.
  for (int index : {kEditBox1, kReadAloudButton, kPauseResumeButton, kLabel1, kLabel2}) {
    EXPECT_EQ(SendMessageW(control(index), WM_GETFONT, 0, 0), gui_font) << "control " << index;
  }
  // Each icon is paired with the system metric its width must match: the big icon with SM_CXICON,
  // the small one with SM_CXSMICON.
  const struct {
    WPARAM which;
    int width_metric;
  } icons[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
  for (const auto& icon : icons) {
    auto handle =
        reinterpret_cast<HICON>(SendMessageW(toolkit_.window(), WM_GETICON, icon.which, 0));
    ASSERT_NE(handle, nullptr) << "icon " << icon.which;
    // GetIconInfo hands back bitmaps that the caller owns, which is why both are deleted once the
    // width has been read.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(handle, &info));
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, only a mask, and the mask's width is still the
    // icon's width.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(icon.width_metric)) << "icon " << icon.which;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

// Every scroll report but the end of a scroll raises position changed, after
// the position has been read back from the trackbar.
TEST_F(Win32ToolkitTest, ScrollReportsRaisePositionChangedWithTheTrackbarsPosition) {
  const struct {
    int code;
    bool raises;
  } reports[] = {{TB_LINEUP, true},   {TB_LINEDOWN, true},   {TB_PAGEUP, true},
                 {TB_PAGEDOWN, true}, {TB_THUMBTRACK, true}, {TB_THUMBPOSITION, true},
                 {TB_TOP, true},      {TB_BOTTOM, true},     {TB_ENDTRACK, false}};
  // Worked: starting from 30, the volume slider is set to 17, 4, 11, 18, 5, 12, 19, 6, 13, then
  // the speed slider to 0, 7, 14, 1, 8, 15, 2, 9, 16. Each value differs from the one before and
  // lies inside both ranges, so every report follows a real move.
  std::int32_t position = 30;
  for (int slider : {kVolumeSlider, kSpeedSlider}) {
    for (const auto& report : reports) {
      events_.raised.clear();
      // This is the toolkit's own copy, read before the thumb moves. After TB_ENDTRACK it must
      // still be that copy, not the trackbar's new position, so the toolkit reads the trackbar
      // only on the reports that raise.
      const std::int32_t before = toolkit_.GetSliderPosition(slider);
      position = (position + 7) % 20;
      // The thumb has moved, as the trackbar moves it before reporting.
      SendMessageW(control(slider), TBM_SETPOS, TRUE, position);
      // The report is sent to the main window as a trackbar's parent receives it; the slider's
      // handle in lParam identifies the source.
      SendMessageW(toolkit_.window(), WM_HSCROLL, MAKEWPARAM(report.code, 0),
                   reinterpret_cast<LPARAM>(control(slider)));
      if (report.raises) {
        EXPECT_THAT(events_.raised,
                    ElementsAre(RaisedEvent{slider, WindowEvent::kPositionChanged, position}))
            << "code " << report.code;
      } else {
        EXPECT_THAT(events_.raised, IsEmpty()) << "code " << report.code;
        EXPECT_EQ(toolkit_.GetSliderPosition(slider), before);
      }
    }
  }
}

TEST_F(Win32ToolkitTest, PositionWritesAreHeldWithinTheRangeAndRaiseNothing) {
  // Volume runs from 0 to 100 and speed from 0 to 20, and a write is clamped to the nearer end: -5
  // holds 0, 150 holds 100, 21 holds 20 and INT32_MIN holds 0. The toolkit's copy and the trackbar
  // itself must agree.
  const struct {
    int slider;
    std::int32_t written;
    std::int32_t held;
  } writes[] = {{kVolumeSlider, 42, 42}, {kVolumeSlider, -5, 0}, {kVolumeSlider, 150, 100},
                {kSpeedSlider, 20, 20},  {kSpeedSlider, 21, 20}, {kSpeedSlider, INT32_MIN, 0}};
  for (const auto& write : writes) {
    toolkit_.SetSliderPosition(write.slider, write.written);
    EXPECT_EQ(toolkit_.GetSliderPosition(write.slider), write.held) << write.written;
    EXPECT_EQ(SendMessageW(control(write.slider), TBM_GETPOS, 0, 0), write.held) << write.written;
  }
  // Pumping delivers any notification the writes queued; the list must still be empty, so a write
  // from code never looks like a user's scroll.
  Pump();
  EXPECT_THAT(events_.raised, IsEmpty());
}

TEST_F(Win32ToolkitTest, OnlyAButtonsClickRaisesClicked) {
  // BM_CLICK makes each button send its own BN_CLICKED to the window; these are the only two
  // events expected.
  SendMessageW(control(kReadAloudButton), BM_CLICK, 0, 0);
  SendMessageW(control(kPauseResumeButton), BM_CLICK, 0, 0);
  // Other notifications of the buttons and the edit box's raise nothing.
  const std::pair<int, int> others[] = {{kReadAloudButton, BN_SETFOCUS},
                                        {kPauseResumeButton, BN_KILLFOCUS},
                                        {kEditBox1, EN_CHANGE},
                                        {kEditBox1, BN_CLICKED}};
  for (const auto& [index, notification] : others) {
    // Each control's id is taken to be its index plus one. BN_CLICKED with the edit box as its
    // source must raise nothing, so the toolkit goes by which control reports, not by the code
    // alone.
    SendMessageW(toolkit_.window(), WM_COMMAND, MAKEWPARAM(index + 1, notification),
                 reinterpret_cast<LPARAM>(control(index)));
  }
  // Setting the edit box's text makes it report a change through its own path, which must raise
  // nothing either.
  SendMessageW(control(kEditBox1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"变了"));
  Pump();
  EXPECT_THAT(events_.raised,
              ElementsAre(RaisedEvent{kReadAloudButton, WindowEvent::kClicked, 0},
                          RaisedEvent{kPauseResumeButton, WindowEvent::kClicked, 0}));
}

TEST_F(Win32ToolkitTest, TextsCrossAsUtf8BothWays) {
  // Two-character captions, an empty one, and one with characters outside the basic plane
  // (surrogate pairs in UTF-16) and an ampersand must each come back byte for byte.
  const std::string captions[] = {"恢复", "暂停", "", "𠮷 and 😀, A&B"};
  for (const std::string& caption : captions) {
    toolkit_.SetCaption(kPauseResumeButton, caption);
    EXPECT_EQ(toolkit_.GetCaption(kPauseResumeButton), caption);
  }
  wchar_t shown[32] = {};
  toolkit_.SetCaption(kPauseResumeButton, "恢复");
  // The button is read directly, to confirm it holds the UTF-16 text and not the UTF-8 bytes.
  GetWindowTextW(control(kPauseResumeButton), shown, 32);
  EXPECT_STREQ(shown, L"恢复");

  // The text goes in as UTF-16 with a surrogate pair and a CR LF; GetEditText must return it as
  // UTF-8 with the line break kept as \r\n.
  SendMessageW(control(kEditBox1), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(L"第一行\r\n\U00020BB7 한국어"));
  EXPECT_EQ(toolkit_.GetEditText(kEditBox1), "第一行\r\n𠮷 한국어");
  SendMessageW(control(kEditBox1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  EXPECT_EQ(toolkit_.GetEditText(kEditBox1), "");
}

TEST_F(Win32ToolkitTest, FocusComesBackToTheControlThatHadItBeforeDeactivation) {
  EXPECT_EQ(GetFocus(), control(kEditBox1));
  // A visible top-level window of this thread, so activation has somewhere else to go.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // A slider and a button, neither of which has the focus at opening, so a focus that fell back to
  // the edit box would fail.
  for (int index : {kSpeedSlider, kPauseResumeButton}) {
    SetFocus(control(index));
    SetActiveWindow(other);
    // Deactivation must really take the focus away, or the check after reactivation would prove
    // nothing.
    ASSERT_NE(GetFocus(), control(index));
    SetActiveWindow(toolkit_.window());
    EXPECT_EQ(GetFocus(), control(index)) << "control " << index;
  }
  DestroyWindow(other);
}

TEST_F(Win32ToolkitTest, OnlyAWindowClosedAfterOpeningReportsItsDestruction) {
  SendMessageW(toolkit_.window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(toolkit_.WindowExists());
  EXPECT_EQ(events_.destroyed, 1);

  // A second toolkit whose build stops partway, so its window is never shown.
  Win32Toolkit failed(GetModuleHandleW(nullptr));
  RecordingEvents failed_events(failed);
  ASSERT_TRUE(failed.CreateMainWindow(kMainWindow, {0, 0}, failed_events));
  ASSERT_TRUE(failed.CreateControl(0, kMainWindow.controls[0]));
  // Out of order: the toolkit refuses, and the builder gives the window up.
  EXPECT_FALSE(failed.CreateControl(2, kMainWindow.controls[2]));
  // Giving up destroys a window that was never opened.
  failed.DestroyMainWindow();
  EXPECT_FALSE(failed.WindowExists());
  // A window destroyed before it opened reports nothing, so a failed build calls no destruction
  // handler.
  EXPECT_EQ(failed_events.destroyed, 0);
}

TEST_F(Win32ToolkitTest, MisdirectedControlAccessIsRefused) {
  // After the helper's refused accesses, label 1 must still show its caption, and nothing may be
  // raised even once the queue is drained.
  ExpectMisdirectedAccessRefused(toolkit_);
  wchar_t label[8] = {};
  GetWindowTextW(control(kLabel1), label, 8);
  EXPECT_EQ(std::wstring(label), L"音量");
  Pump();
  EXPECT_THAT(events_.raised, IsEmpty());
}

// The width of an icon the window shows, or 0 without one.
int IconWidth(HWND window, WPARAM which) {
  // The icon's bitmaps are deleted before returning; a monochrome icon's mask gives the width.
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) {
    return 0;
  }
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  // The LOGFONTW describes whatever font the window answers WM_GETFONT with, so face and height
  // can be compared.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// Every control where the scale puts it, each caption whole inside its
// control in the control's own font. Run at each display scale.
TEST_F(Win32ToolkitTest, ControlsAreScaledToTheDisplayAndTheirCaptionsFit) {
  // The window's own DPI can differ from the system's; both are printed so a failing run shows the
  // scale it ran at.
  const int dpi = static_cast<int>(WindowDpi(toolkit_.window()));
  std::printf("display scale %d dpi, the system's %u\n", dpi, SystemDpi());
  RECT outer;
  GetWindowRect(toolkit_.window(), &outer);
  // The window is designed at 96 DPI as 375 by 315. MulDiv rounds, so at 144 DPI it must be 563 by
  // 473 (from 562.5 and 472.5).
  EXPECT_EQ(outer.right - outer.left, MulDiv(375, dpi, 96));
  EXPECT_EQ(outer.bottom - outer.top, MulDiv(315, dpi, 96));
  for (std::size_t i = 0; i < kMainWindow.controls.size(); ++i) {
    const ControlBounds& designed = kMainWindow.controls[i].bounds;
    const RECT rect = RectOf(static_cast<int>(i));
    // Left and top are scaled as positions and width and height as lengths, each on its own.
    EXPECT_EQ(rect.left, MulDiv(designed.left, dpi, 96)) << i;
    EXPECT_EQ(rect.top, MulDiv(designed.top, dpi, 96)) << i;
    EXPECT_EQ(rect.right - rect.left, MulDiv(designed.width, dpi, 96)) << i;
    EXPECT_EQ(rect.bottom - rect.top, MulDiv(designed.height, dpi, 96)) << i;
  }
  // Only the controls that show a caption; the edit box and the trackbars are left out.
  for (int index : {kReadAloudButton, kPauseResumeButton, kLabel1, kLabel2}) {
    HWND shown = control(index);
    RECT client;
    GetClientRect(shown, &client);
    wchar_t caption[16] = {};
    // GetWindowTextW returns the number of characters copied, so the extent covers exactly the
    // caption.
    const int length = GetWindowTextW(shown, caption, 16);
    HDC dc = GetDC(shown);
    // The caption is measured in the control's own font selected into its DC, and the previous
    // font is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption, length, &extent);
    SelectObject(dc, old);
    ReleaseDC(shown, dc);
    std::printf("  control %d: caption %ld x %ld in %ld x %ld\n", index, extent.cx, extent.cy,
                client.right, client.bottom);
    // The client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_LE(extent.cx, client.right) << "control " << index;
    EXPECT_LE(extent.cy, client.bottom) << "control " << index;
  }
}

// Moved to a display of another scale, the window takes the rectangle the
// system suggests and rescales every control, its font and its icons; what
// the user sees in the controls stays, and nothing is raised, so no handler
// and no voice is called.
TEST_F(Win32ToolkitTest, ADisplayOfAnotherScaleRescalesEverythingAndKeepsTheState) {
  // State the user can see is set first, so that afterwards each piece can be checked as unchanged
  // by the rescale.
  toolkit_.SetSliderPosition(kVolumeSlider, 37);
  toolkit_.SetSliderPosition(kSpeedSlider, 4);
  toolkit_.SetCaption(kPauseResumeButton, "恢复");
  SendMessageW(control(kEditBox1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"第一行\r\n第二行"));
  SendMessageW(control(kEditBox1), EM_SETSEL, 2, 5);
  // The stock font's description at the system's scale, the base from which a rescaled font is
  // checked.
  const LOGFONTW stock = [] {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    return font;
  }();
  // Drains and clears whatever setting the state raised, so only events from the rescale can show
  // up later.
  Pump();
  events_.raised.clear();

  // Reads the thumb's length across the slider from the trackbar itself.
  const auto thumb_length = [this] {
    RECT thumb{};
    SendMessageW(control(kVolumeSlider), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    return thumb.bottom - thumb.top;
  };
  const LONG system_thumb = thumb_length();
  const LONG slider_style = GetWindowLongW(control(kVolumeSlider), GWL_STYLE);

  const int system_dpi = static_cast<int>(SystemDpi());
  // 144 is the other scale unless the system already runs at 144, in which case it is 96. The loop
  // ends at the system's scale, so the last pass checks the return trip.
  const int other_dpi = system_dpi == 144 ? 96 : 144;
  for (const int dpi : {other_dpi, system_dpi}) {
    SCOPED_TRACE(dpi);
    // The suggested rectangle is the designed size scaled to the new DPI, placed at 40,30;
    // WM_DPICHANGED carries the new DPI in both halves of wParam.
    RECT suggested{40, 30, 40 + MulDiv(375, dpi, 96), 30 + MulDiv(315, dpi, 96)};
    SendMessageW(toolkit_.window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();

    RECT outer;
    GetWindowRect(toolkit_.window(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    // The speed slider stands for all the controls here; the full layout is checked in the
    // previous test.
    const ControlBounds designed = kMainWindow.controls[kSpeedSlider].bounds;
    const RECT speed = RectOf(kSpeedSlider);
    EXPECT_EQ(speed.left, MulDiv(designed.left, dpi, 96));
    EXPECT_EQ(speed.top, MulDiv(designed.top, dpi, 96));
    EXPECT_EQ(speed.right - speed.left, MulDiv(designed.width, dpi, 96));
    EXPECT_EQ(speed.bottom - speed.top, MulDiv(designed.height, dpi, 96));

    // The stock font at the system's scale, the same face scaled from it at
    // another; every control with text shares it.
    const auto font = SendMessageW(control(kEditBox1), WM_GETFONT, 0, 0);
    if (dpi == system_dpi) {
      EXPECT_EQ(font, reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
    } else {
      const LOGFONTW scaled = FontOf(control(kEditBox1));
      EXPECT_STREQ(scaled.lfFaceName, stock.lfFaceName);
      // The height scales linearly from the stock height; a stock height of -12 at 96 DPI, for
      // example, becomes -18 at 144.
      EXPECT_EQ(scaled.lfHeight, MulDiv(stock.lfHeight, dpi, system_dpi));
    }
    for (int index : {kReadAloudButton, kPauseResumeButton, kLabel1, kLabel2}) {
      EXPECT_EQ(SendMessageW(control(index), WM_GETFONT, 0, 0), font) << "control " << index;
    }
    EXPECT_EQ(IconWidth(toolkit_.window(), ICON_BIG), GetSystemMetricsForDpi(SM_CXICON, dpi));
    EXPECT_EQ(IconWidth(toolkit_.window(), ICON_SMALL), GetSystemMetricsForDpi(SM_CXSMICON, dpi));

    // The thumb scaled from its size at the system's scale, and back to it.
    EXPECT_EQ(thumb_length(), MulDiv(system_thumb, dpi, system_dpi));
    EXPECT_EQ(toolkit_.GetEditText(kEditBox1), "第一行\r\n第二行");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(control(kEditBox1), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(SendMessageW(control(kVolumeSlider), TBM_GETPOS, 0, 0), 37);
    EXPECT_EQ(SendMessageW(control(kSpeedSlider), TBM_GETPOS, 0, 0), 4);
    EXPECT_EQ(toolkit_.GetCaption(kPauseResumeButton), "恢复");
    EXPECT_THAT(events_.raised, IsEmpty());
  }
  // Back at the system's scale the slider's style is as it was before, so rescaling leaves no
  // style change behind.
  EXPECT_EQ(GetWindowLongW(control(kVolumeSlider), GWL_STYLE), slider_style);
}

}  // namespace
