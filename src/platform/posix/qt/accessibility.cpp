#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "main_window_widget.h"
#include "trackbar_slider.h"

namespace {

// A slider whose value is its position shifted by the slider's value
// offset: the speed slider reads -10 to 10, the rates it sets.
class TrackbarSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TrackbarSliderAccessible(TrackbarSlider* slider)
      : QAccessibleWidget(slider, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return QString::number(Shown(slider()->value()));
    }
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Shown(slider()->value()); }
  // The value is the user's to change, with the keyboard or the mouse, so
  // that every change reaches the voice the way the window reports it.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Shown(slider()->maximum()); }
  QVariant minimumValue() const override { return Shown(slider()->minimum()); }
  QVariant minimumStepSize() const override { return slider()->singleStep(); }

 private:
  TrackbarSlider* slider() const { return static_cast<TrackbarSlider*>(widget()); }
  int Shown(int position) const { return position + slider()->valueOffset(); }
};

QAccessibleInterface* MakeAccessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("MainWindowWidget")) {
    // A plain top-level widget would be announced as a filler.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (class_name == QLatin1String("TrackbarSlider")) {
    return new TrackbarSliderAccessible(static_cast<TrackbarSlider*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  static_cast<void>(installed);
}
