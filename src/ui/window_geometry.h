// Geometry rules every toolkit backend shares.
#pragma once

#include <cstdint>

#include "ui/toolkit.h"
#include "ui/window_definition.h"

// The outer top-left corner that centres a window on a screen. The
// division truncates toward zero, so a screen narrower than the window
// gives a negative corner: 320 wide and 375 give -27, not -28.
constexpr std::int32_t CentredOrigin(std::int32_t screen, std::int32_t window) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(screen) - window) / 2);
}

constexpr ScreenPoint CentredPosition(WindowSize screen, WindowSize window) {
  return {CentredOrigin(screen.width, window.width), CentredOrigin(screen.height, window.height)};
}

// Geometry designed at this many dots per inch is shown unscaled.
inline constexpr std::int32_t kDesignDpi = 96;

// A length designed at 96 dots per inch, in pixels at dpi: value * dpi / 96
// rounded to the nearest pixel, halves away from zero, as Windows' MulDiv
// rounds.
constexpr std::int32_t ScaledToDpi(std::int32_t value, std::int32_t dpi) {
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kDesignDpi / 2;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / kDesignDpi
                                                : (product - half) / kDesignDpi);
}

constexpr WindowSize ScaledToDpi(WindowSize size, std::int32_t dpi) {
  return {ScaledToDpi(size.width, dpi), ScaledToDpi(size.height, dpi)};
}

constexpr ControlBounds ScaledToDpi(const ControlBounds& bounds, std::int32_t dpi) {
  return {ScaledToDpi(bounds.left, dpi), ScaledToDpi(bounds.top, dpi),
          ScaledToDpi(bounds.width, dpi), ScaledToDpi(bounds.height, dpi)};
}

// The smallest client area that shows every control whole: the right and
// bottom edges furthest out.
WindowSize ControlsExtent(const WindowDefinition& definition);
