// The display's scale as the window needs it. The per-display functions of
// newer Windows are looked up when first needed, so the program still
// starts where they are missing; there one scale, the system's, holds for
// every display.
#pragma once

#include "windows_automation.h"

// The scale the system draws at, in dots per inch (96 at 100%).
UINT SystemDpi();
// The scale of the display the window is on.
UINT WindowDpi(HWND window);

// What the window draws with at one scale: the controls' font and the
// program's icons at the sizes the system asks for at that scale. At the
// system's own scale they are the system's shared ones: the stock default
// GUI font and the shared icons. At any other they are made for it (the
// font scaled from the system's scale, at which the stock font is made) and
// released with this object.
class ScaledResources {
 public:
  ScaledResources(HINSTANCE instance, UINT dpi);
  ~ScaledResources();
  ScaledResources(const ScaledResources&) = delete;
  ScaledResources& operator=(const ScaledResources&) = delete;

  UINT dpi() const { return dpi_; }
  HFONT font() const { return font_; }
  HICON big_icon() const { return big_icon_; }
  HICON small_icon() const { return small_icon_; }

 private:
  UINT dpi_;
  bool owned_;
  HFONT font_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
};
