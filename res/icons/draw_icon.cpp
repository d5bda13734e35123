// Draws the program's icon: a green oak leaf beside three sound waves.
//   draw_icon FOLDER [SIZE|svg...]
// writes FOLDER/qingli-SIZE.png for each size (by default the sizes kept in
// res/icons), and FOLDER/qingli.svg for "svg". The Linux build runs it for
// the icon theme; the Windows icon is made from the kept ones by hand when
// the picture changes:
//   convert qingli-{16,24,32,48,64,256}.png qingli.ico
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QSvgGenerator>

namespace {

const QColor kGreen(0x1f, 0x6f, 0x54);
const QColor kLeaf(0xcf, 0xe8, 0xa9);
const QColor kLight(0xf4, 0xfb, 0xe9);

// Drawn on a 256 grid and scaled, so every size has the same picture.
void Draw(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

  QPainterPath leaf;
  leaf.moveTo(62, 206);
  leaf.cubicTo(44, 168, 42, 118, 66, 82);
  leaf.cubicTo(82, 58, 108, 44, 134, 38);
  leaf.cubicTo(130, 58, 138, 68, 126, 84);
  leaf.cubicTo(142, 82, 150, 92, 144, 108);
  leaf.cubicTo(128, 110, 136, 124, 122, 134);
  leaf.cubicTo(138, 136, 140, 152, 128, 162);
  leaf.cubicTo(110, 166, 100, 184, 62, 206);
  leaf.closeSubpath();
  p.setBrush(kLeaf);
  p.setPen(QPen(kLight, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(leaf);

  QPainterPath vein;
  vein.moveTo(68, 198);
  vein.cubicTo(84, 158, 100, 118, 128, 50);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kGreen, 7, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(vein);

  p.setPen(QPen(kLight, 13, Qt::SolidLine, Qt::RoundCap));
  const qreal radii[] = {30, 56, 82};
  for (const qreal r : radii) {
    const QRectF box(150 - r, 128 - r, 2 * r, 2 * r);
    p.drawArc(box, -45 * 16, 90 * 16);
  }
}

bool SavePng(const QString& folder, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 256.0, size / 256.0);
  Draw(painter);
  painter.end();
  return image.save(QStringLiteral("%1/qingli-%2.png").arg(folder).arg(size));
}

bool SaveSvg(const QString& folder) {
  QSvgGenerator svg;
  svg.setFileName(QStringLiteral("%1/qingli.svg").arg(folder));
  svg.setSize(QSize(256, 256));
  svg.setViewBox(QRect(0, 0, 256, 256));
  svg.setTitle(QStringLiteral("qingli-tts"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    return false;
  }
  Draw(painter);
  return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QStringList outputs;
  for (int i = 2; i < argc; ++i) {
    outputs.append(QString::fromLocal8Bit(argv[i]));
  }
  if (outputs.isEmpty()) {
    outputs = {"16", "24", "32", "48", "64", "256"};
  }
  for (const QString& output : outputs) {
    bool saved = false;
    if (output == QStringLiteral("svg")) {
      saved = SaveSvg(folder);
    } else if (const int size = output.toInt(); size > 0) {
      saved = SavePng(folder, size);
    }
    if (!saved) {
      return 1;
    }
  }
  return 0;
}
