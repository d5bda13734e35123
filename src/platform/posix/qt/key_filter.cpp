/*
 * Watches key presses in one window and applies the window's keyboard rules to them. KeyOf maps
 * the Qt key to a WindowKey. DecideWindowKey then chooses an action from the definition, the
 * pressed control's index, and whether each control is visible and enabled. eventFilter carries
 * out the choice by moving focus or closing the window. controls_ is indexed by the same numbers
 * DecideWindowKey uses.
 */
#include "key_filter.h"

#include <QKeyEvent>

#include "ui/window_keys.h"

namespace {

// The key as the window's rules know it. Qt sends Shift+Tab as Backtab with
// Shift held; Backtab without Shift is no key of the window's.
WindowKey KeyOf(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Tab:
      return WindowKey::kTab;
    case Qt::Key_Backtab:
      return modifiers.testFlag(Qt::ShiftModifier) ? WindowKey::kTab : WindowKey::kOther;
    case Qt::Key_Escape:
      return WindowKey::kEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return WindowKey::kEnter;
    default:
      return WindowKey::kOther;
  }
}

}  // namespace

KeyFilter::KeyFilter(QWidget* window, const WindowDefinition& definition,
                     const std::vector<QPointer<QWidget>>& controls)
    : QObject(window), window_(window), definition_(definition), controls_(controls) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  // Anything other than a key press, and any watched object that is not a widget, passes through
  // to Qt.
  if (event->type() != QEvent::KeyPress || window_ == nullptr || !watched->isWidgetType()) {
    return false;
  }
  auto* target = static_cast<QWidget*>(watched);
  // Presses in widgets that belong to other windows are left alone.
  if (target->window() != window_) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad's Enter carries the keypad modifier; it is still Enter.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const KeyPress press{KeyOf(key->key(), modifiers), modifiers.testFlag(Qt::ShiftModifier),
                       (modifiers & ~Qt::ShiftModifier) != Qt::NoModifier};
  if (press.key == WindowKey::kOther) {
    return false;
  }
  const KeyDecision decision =
      DecideWindowKey(definition_, press, ControlIndex(target), [this](int control) {
        const QWidget* widget = controls_[static_cast<std::size_t>(control)];
        // Controls that have been destroyed read as null and count as unavailable.
        return widget != nullptr && widget->isVisibleTo(window_) && widget->isEnabled();
      });
  if (decision.action == KeyAction::kMoveFocus) {
    controls_[static_cast<std::size_t>(decision.control)]->setFocus(
        decision.backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  } else if (decision.action == KeyAction::kCloseWindow) {
    window_->close();
  }
  // Returning true stops Qt from also handling a key that the rules consumed.
  return decision.consumed();
}

int KeyFilter::ControlIndex(const QWidget* widget) const {
  for (std::size_t index = 0; index < controls_.size(); ++index) {
    if (controls_[index] == widget) {
      return static_cast<int>(index);
    }
  }
  // Returns -1 when the widget is not one of the listed controls.
  return -1;
}
