/*
 * Supplies a window's font and icons at a given scale. The per-display functions in user32 are
 * looked up at run time, and where they are missing the system-wide values are used instead. At
 * the system's own scale ScaledResources borrows the stock GUI font and shared icons. At any other
 * scale it creates its own, which its destructor frees.
 */
#include "display_scale.h"

#include "resource.h"

namespace {

// A function of user32 that older systems lack, or null there.
template <typename Function>
Function FindUser32Function(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  // FARPROC is cast through a plain function pointer to reach the typed one.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND window);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int index, UINT dpi);

int SystemMetricForDpi(int index, UINT dpi) {
  // Static, so the lookup happens once, on the first call.
  static const auto for_dpi =
      FindUser32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  return for_dpi != nullptr ? for_dpi(index, dpi) : GetSystemMetrics(index);
}

HICON LoadProgramIcon(HINSTANCE instance, int width, int height, UINT flags) {
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_QINGLI), IMAGE_ICON, width, height, flags));
}

HFONT CreateGuiFontForDpi(UINT dpi) {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  // The stock font is made for the system's scale: a height of -12 at 96 becomes -18 at 144.
  font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
  return CreateFontIndirectW(&font);
}

}  // namespace

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // If the query fails, 96 is used.
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT WindowDpi(HWND window) {
  static const auto for_window = FindUser32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  // A missing function and a failed query both return 0, which falls back to the system's scale.
  const UINT dpi = for_window != nullptr ? for_window(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

ScaledResources::ScaledResources(HINSTANCE instance, UINT dpi)
    : dpi_(dpi), owned_(dpi != SystemDpi()) {
  // The icons are loaded with LR_SHARED and must not be destroyed, so the destructor skips them.
  if (!owned_) {
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    big_icon_ = LoadProgramIcon(instance, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                LR_SHARED);
    small_icon_ = LoadProgramIcon(instance, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    return;
  }
  font_ = CreateGuiFontForDpi(dpi);
  big_icon_ = LoadProgramIcon(instance, SystemMetricForDpi(SM_CXICON, dpi),
                              SystemMetricForDpi(SM_CYICON, dpi), 0);
  small_icon_ = LoadProgramIcon(instance, SystemMetricForDpi(SM_CXSMICON, dpi),
                                SystemMetricForDpi(SM_CYSMICON, dpi), 0);
}

ScaledResources::~ScaledResources() {
  if (!owned_) {
    return;
  }
  DeleteObject(font_);
  DestroyIcon(big_icon_);
  DestroyIcon(small_icon_);
}
