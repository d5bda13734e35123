// The window toolkit on Windows: one top-level window of our own class with
// the system's edit, trackbar and button controls and a small label class of
// our own. All window text goes through the W entry points as UTF-16.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display_scale.h"
#include "windows_automation.h"
#include "ui/toolkit.h"

class Win32Toolkit final : public Toolkit {
 public:
  explicit Win32Toolkit(HINSTANCE instance);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  // The window and its controls, for tests; null once the window is gone.
  HWND window() const { return window_; }
  HWND control(int index) const;

  std::int32_t GetSliderPosition(int control) override;
  void SetSliderPosition(int control, std::int32_t position) override;
  std::string GetEditText(int control) override;
  std::string GetCaption(int control) override;
  void SetCaption(int control, std::string_view caption) override;

  WindowSize GetPrimaryScreenSize() override;
  std::int32_t GetPrimaryScreenDpi() override;
  bool CreateMainWindow(const WindowDefinition& definition, ScreenPoint position,
                        ToolkitEvents& events) override;
  bool CreateControl(int index, const ControlDefinition& control) override;
  void ShowControls() override;
  void ShowMainWindow() override;
  void DestroyMainWindow() override;
  bool WindowExists() override;
  void RunMessageLoop() override;
  void PostQuit(std::int32_t exit_code) override;
  void ShowErrorBox(std::string_view title, std::string_view text) override;

 private:
  struct Control {
    HWND handle = nullptr;
    bool tab_stop = false;
    std::int32_t position = 0;  // sliders: as last reported or written
    int thumb_length = 0;       // sliders: as the trackbar made it, for the system's scale
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void OnScroll(HWND slider, int code);
  void OnCommand(HWND control, int notification);
  void OnGetMinMaxInfo(MINMAXINFO& limits) const;
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  // Hands the window and its controls the font and icons of the scale.
  void SetScaledResources(BOOL redraw);
  void OnActivate(bool active);
  void OnSetFocus();
  void OnFinalDestroy();

  // Reports the window's own keys to the core's key rules before the
  // focused control sees them, and applies the decision. True when the key
  // was consumed.
  bool PreTranslateKey(const MSG& message);
  // Visible and enabled now.
  bool CanTakeFocus(int index) const;
  int ControlIndex(HWND handle) const;
  // The control of the given kind, or null when the index names no such
  // control or it is gone.
  Control* ControlAt(int index, ControlKind kind);
  HWND FirstTabStop() const;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  // The font and icons at the window's scale; those of an earlier window
  // until the next opens.
  std::unique_ptr<ScaledResources> scaled_;
  ToolkitEvents* events_ = nullptr;
  const WindowDefinition* definition_ = nullptr;
  std::vector<Control> controls_;
  // The control that had the focus when the window was last deactivated.
  HWND focus_to_restore_ = nullptr;
  // A window whose opening failed goes without a destruction report.
  bool report_destruction_ = true;
};
