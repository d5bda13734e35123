/*
 * Turns each colour's channels into linear light, weights them into one luminance, and keeps black
 * label text only where its ratio to the face reaches 4.5.
 */
#include "text_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// The least contrast at which normal-sized text counts as readable.
constexpr double kReadableContrast = 4.5;

double Linear(float channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor LabelTextColor(const QColor& button_face, const QColor& theme_text) {
  const QColor designed(Qt::black);
  return ContrastRatio(designed, button_face) >= kReadableContrast ? designed : theme_text;
}
