// Opening a window from its definition: the order of the steps, events
// dropped while building, and what a failure leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

#include "ui/handlers.h"
#include "ui/window_geometry.h"
#include "ui_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

using WindowHostTest = OpenWindowTest;

// noisy_creation makes sliders report positions and buttons report clicks while they are created.
// None of these reports may reach a handler, so no caption is written, nothing is spoken, and the
// button keeps its initial caption.
TEST_F(WindowHostTest, NotificationsWhileBuildingAreDropped) {
  toolkit.noisy_creation = true;
  // The window is opened by hand rather than through Open(), which would clear the log before it
  // could be checked.
  ASSERT_TRUE(engine.Register());
  g_voice = new SpeechVoice();
  ASSERT_TRUE(host.Open(toolkit, kMainWindow));
  EXPECT_THAT(log, Not(Contains(::testing::StartsWith("caption "))));
  EXPECT_THAT(log, Not(Contains(::testing::StartsWith("Speak "))));
  EXPECT_EQ(toolkit.caption(kPauseResumeButton), "暂停");
}

// Each case builds its own log, engine, voice, toolkit and host, so no case sees another's state.
// fail_control makes creation of that one control fail.
TEST_F(WindowHostTest, AControlThatCannotBeCreatedFailsTheOpeningBeforeCreated) {
  for (const int failing : {kEditBox1, kPauseResumeButton, kLabel2}) {
    SCOPED_TRACE(failing);
    CallLog case_log;
    LoggedVoiceClass case_engine{case_log};
    ASSERT_TRUE(case_engine.Register());
    SpeechVoice voice;
    // g_voice points at a voice on the stack, so it is reset to null before the case ends;
    // TearDown then deletes a null pointer.
    g_voice = &voice;
    FakeToolkit case_toolkit{case_log};
    case_toolkit.fail_control = failing;
    WindowHost case_host;

    EXPECT_FALSE(case_host.Open(case_toolkit, kMainWindow));
    EXPECT_FALSE(case_toolkit.WindowExists());
    // The test expects the window to be destroyed as the last step, with the engine voice never
    // created and the window never shown.
    EXPECT_EQ(case_log.back(), "destroy window");
    EXPECT_THAT(case_log, Not(Contains("create SpVoice")));
    EXPECT_THAT(case_log, Not(Contains("show window")));
    g_voice = nullptr;
  }
}

TEST_F(WindowHostTest, AWindowThatCannotBeCreatedFailsTheOpening) {
  // The test expects a window whose creation fails to leave nothing in the log.
  toolkit.fail_window = true;
  g_voice = new SpeechVoice();
  EXPECT_FALSE(host.Open(toolkit, kMainWindow));
  EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST_F(WindowHostTest, AWindowClosedByItsCreatedHandlerIsNotShown) {
  // Closes the window as soon as the speed slider is written to 10 during opening; a window that
  // is gone by then must not be shown.
  toolkit.after_entry = [this](std::string_view entry) {
    if (entry == "write 滑块条_速度 10") {
      toolkit.UserClosesWindow();
    }
  };
  Open();
  EXPECT_FALSE(toolkit.shown());
}

TEST_F(WindowHostTest, DroppedEventsRunNoHandler) {
  Open();
  // After DropEvents, user actions reach no handler: nothing is logged and the caption stays as it
  // was.
  host.DropEvents();
  toolkit.UserClicks(kPauseResumeButton);
  toolkit.UserMovesSlider(kVolumeSlider, 3);
  EXPECT_THAT(log, ::testing::IsEmpty());
  EXPECT_EQ(toolkit.caption(kPauseResumeButton), "暂停");
}

// The origin is (screen - window) / 2 for a 375 x 315 window, and integer division truncates
// toward zero. For example, (320 - 375) / 2 = -27 rather than -28, and (374 - 375) / 2 = 0.
TEST(WindowGeometry, CentresOnTheFullScreenTruncatingTowardZero) {
  const struct {
    WindowSize screen;
    std::int32_t left;
    std::int32_t top;
  } cases[] = {
      {{1920, 1080}, 772, 382}, {{1024, 768}, 324, 226},   {{320, 240}, -27, -37},
      {{375, 315}, 0, 0},       {{376, 316}, 0, 0},        {{374, 314}, 0, 0},
      {{0, 0}, -187, -157},     {{3841, 2161}, 1733, 923},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
    const ScreenPoint origin = CentredPosition(c.screen, kMainWindow.outer_size);
    EXPECT_EQ(origin.x, c.left);
    EXPECT_EQ(origin.y, c.top);
  }
}

// The window is centred at the size it has on the display: 375 x 315 at 96
// dots per inch, 469 x 394 at 120, 563 x 473 at 144, 750 x 630 at 192.
TEST_F(WindowHostTest, OpensCentredAtItsSizeForTheDisplaysScale) {
  const struct {
    std::int32_t dpi;
    const char* opening;
  } cases[] = {{96, "create window at 772,382"},
               {120, "create window at 725,343"},
               {144, "create window at 678,303"},
               {192, "create window at 585,225"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    CallLog case_log;
    FakeToolkit case_toolkit{case_log};
    case_toolkit.dpi = c.dpi;
    SpeechVoice voice;
    g_voice = &voice;
    WindowHost case_host;
    ASSERT_TRUE(case_host.Open(case_toolkit, kMainWindow));
    // At 120 dots per inch the window is 469 x 394, so on the default 1920 x 1080 screen it opens
    // at ((1920 - 469) / 2, (1080 - 394) / 2) = (725, 343).
    EXPECT_EQ(case_log.front(), c.opening);
    g_voice = nullptr;
  }
}

// Rounded as MulDiv(value, dpi, 96) rounds: to the nearest, halves away
// from zero.
TEST(WindowGeometry, ScalesFrom96DotsPerInchRoundingHalvesAwayFromZero) {
  // Worked examples: 375 * 120 / 96 = 468.75 gives 469. 1 * 144 / 96 = 1.5 rounds up to 2, and
  // -1.5 rounds away from zero to -2. 210 * 168 / 96 = 367.5 gives 368.
  const struct {
    std::int32_t value;
    std::int32_t dpi;
    std::int32_t scaled;
  } cases[] = {
      {375, 96, 375},  {375, 120, 469},   {315, 120, 394},
      {375, 144, 563}, {315, 144, 473},   {375, 192, 750},
      {45, 144, 68},   {215, 120, 269},   {1, 144, 2},
      {-1, 144, -2},   {-375, 120, -469}, {0, 192, 0},
      {210, 168, 368}, {30, 72, 23},      {INT32_MAX / 2, 96, INT32_MAX / 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
  }
  // Each field scales on its own at 120 dots per inch: 45 gives 56.25, so 56; 215 gives 268.75, so
  // 269; 210 gives 262.5, so 263; 30 gives 37.5, so 38.
  const ControlBounds bounds = ScaledToDpi(ControlBounds{45, 215, 210, 30}, 120);
  EXPECT_EQ(bounds.left, 56);
  EXPECT_EQ(bounds.top, 269);
  EXPECT_EQ(bounds.width, 263);
  EXPECT_EQ(bounds.height, 38);
}

// A handler that fails the way a handler can: out of memory.
void FailingHandler(Controls& controls) {
  controls.SetCaption(kPauseResumeButton, "恢复");
  throw std::bad_alloc();
}

TEST_F(WindowHostTest, AFailingHandlerIsAbandonedWithoutItsExceptionReachingTheToolkit) {
  // Both bindings are on the read-aloud button's click, so the second one is expected to run after
  // the first throws.
  const EventBinding bindings[] = {
      {kReadAloudButton, WindowEvent::kClicked, FailingHandler},
      {kReadAloudButton, WindowEvent::kClicked, OnPauseResumeClicked},
  };
  WindowDefinition definition = kMainWindow;
  // The definition is a copy, so kMainWindow keeps its own bindings.
  definition.bindings = bindings;
  g_voice = new SpeechVoice();
  ASSERT_TRUE(host.Open(toolkit, definition));
  log.clear();

  EXPECT_NO_THROW(toolkit.UserClicks(kReadAloudButton));
  // What the failing handler did stays done, and the next binding still
  // runs: it finds "恢复" and resumes.
  EXPECT_THAT(log, ElementsAre("caption 按钮_暂停 恢复", "caption 按钮_暂停 暂停"));
  // The exception does not close the window.
  EXPECT_TRUE(toolkit.WindowExists());
}

TEST_F(WindowHostTest, OpensAtTheCentreOfTheToolkitsPrimaryScreen) {
  // Centring uses the toolkit's screen: (200 - 315) / 2 = -57.5 truncates to -57.
  toolkit.screen = {320, 200};
  g_voice = new SpeechVoice();
  ASSERT_TRUE(host.Open(toolkit, kMainWindow));
  EXPECT_EQ(log.front(), "create window at -27,-57");
}

}  // namespace
