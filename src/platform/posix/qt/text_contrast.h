// Whether text stays readable on a background, by the contrast ratio of
// their relative luminances (1 for equal colours, 21 for black on white).
#pragma once

#include <QColor>

double ContrastRatio(const QColor& first, const QColor& second);

// The labels' text colour on the button face: black, as designed for the
// light face Windows has in every theme; where a theme's face is too dark
// for black to be read (a ratio under 4.5), the theme's own text colour.
QColor LabelTextColor(const QColor& button_face, const QColor& theme_text);
