// The window rendered under a light and a dark theme: every label's text is
// measured against its background from the pixels drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QAbstractScrollArea>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <map>

#include "qt_fixture.h"

namespace {

double Luminance(QRgb pixel) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
         0.0722 * linear(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
  const double x = Luminance(a);
  const double y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

struct Drawn {
  QRgb background;  // the commonest colour
  QRgb ink;         // the colour standing out most from it
};

Drawn Measure(QWidget* widget) {
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  QRgb ink = background;
  for (const auto& [pixel, count] : counts) {
    if (Contrast(pixel, background) > Contrast(ink, background)) {
      ink = pixel;
    }
  }
  return {background & RGB_MASK, ink & RGB_MASK};
}

// A theme's colours: the button face the window and labels are filled
// with, the text drawn on it, and the base an edit box would take.
QPalette Theme(QColor face, QColor text, QColor base) {
  QPalette palette;
  for (const auto role : {QPalette::Window, QPalette::Button}) {
    palette.setColor(role, face);
  }
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::Base, base);
  return palette;
}

class QtThemeTest : public QtWindowTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(
        GetParam()
            ? Theme(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xee), QColor(0x2d, 0x2d, 0x2d))
            : Theme(QColor(0xef, 0xef, 0xef), QColor(0x30, 0x30, 0x30), QColor(0xff, 0xff, 0xff)));
    QtWindowTest::SetUp();
  }
  void TearDown() override {
    QtWindowTest::TearDown();
    QApplication::setPalette(saved_);
  }

 private:
  QPalette saved_;
};

TEST_P(QtThemeTest, LabelsAreReadableOnTheButtonFace) {
  const QRgb face = QApplication::palette().color(QPalette::Button).rgb() & RGB_MASK;
  for (const int index : {kLabel1, kLabel2}) {
    const Drawn drawn = Measure(Control(index));
    EXPECT_EQ(drawn.background, face) << index;
    EXPECT_GE(Contrast(drawn.ink, drawn.background), 4.5) << index;
    if (!GetParam()) {
      // On a light face the text stays black, as designed (anti-aliasing
      // leaves its darkest pixel a shade off black).
      EXPECT_LE(qGray(drawn.ink), 0x10) << index;
    }
  }
}

TEST_P(QtThemeTest, EditBoxIsBlackOnWhiteInEveryTheme) {
  auto* edit = static_cast<QAbstractScrollArea*>(Control(kEditBox1));
  const Drawn drawn = Measure(edit->viewport());
  EXPECT_EQ(drawn.background, qRgb(255, 255, 255) & RGB_MASK);
  EXPECT_LE(qGray(drawn.ink), 0x10);
}

INSTANTIATE_TEST_SUITE_P(QtThemes, QtThemeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "Dark" : "Light";
                         });

}  // namespace
