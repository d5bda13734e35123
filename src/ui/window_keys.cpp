#include "ui/window_keys.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

// The next tab stop after the focused one, or before it; from outside the
// tab order Tab starts at the first stop and Shift+Tab at the last.
KeyDecision NextTabStop(const WindowDefinition& definition, int focused, bool backwards,
                        const std::function<bool(int control)>& can_take_focus) {
  std::vector<int> order;
  for (std::size_t index = 0; index < definition.controls.size(); ++index) {
    const int control = static_cast<int>(index);
    if (definition.controls[index].tab_stop && can_take_focus(control)) {
      order.push_back(control);
    }
  }
  if (order.empty()) {
    return {KeyAction::kSwallow};
  }
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const auto found = std::find(order.begin(), order.end(), focused);
  std::ptrdiff_t next = backwards ? count - 1 : 0;
  if (found != order.end()) {
    next = (std::distance(order.begin(), found) + (backwards ? count - 1 : 1)) % count;
  }
  return {KeyAction::kMoveFocus, order[static_cast<std::size_t>(next)], backwards};
}

}  // namespace

KeyDecision DecideWindowKey(const WindowDefinition& definition, KeyPress press, int focused,
                            const std::function<bool(int control)>& can_take_focus) {
  if (press.other_modifiers) {
    return {KeyAction::kPassOn};
  }
  switch (press.key) {
    case WindowKey::kTab:
      // The key is consumed even where no stop can take the focus: Tab
      // never reaches a control.
      return NextTabStop(definition, focused, press.shift, can_take_focus);
    case WindowKey::kEscape:
      return !press.shift && definition.esc_closes ? KeyDecision{KeyAction::kCloseWindow}
                                                   : KeyDecision{KeyAction::kPassOn};
    case WindowKey::kEnter:
      // No button is a default button, and Enter moves no focus: only an
      // edit box, which starts a new line, receives it.
      if (press.shift || IsControlOfKind(definition, focused, ControlKind::kEditBox)) {
        return {KeyAction::kPassOn};
      }
      return {KeyAction::kSwallow};
    case WindowKey::kOther:
      break;
  }
  return {KeyAction::kPassOn};
}
