// The window's own keys, decided once for every toolkit. A toolkit looks at
// each key press meant for the window or one of its controls before the
// focused control gets it, reports it here, and applies the decision: Tab
// and Shift+Tab move the focus through the tab stops, Esc closes the window
// where the definition says so, Enter goes only to an edit box. Each acts
// only when no other modifier is held; every other key goes on to the
// focused control.
#pragma once

#include <functional>

#include "ui/window_definition.h"

enum class WindowKey { kTab, kEscape, kEnter, kOther };

struct KeyPress {
  WindowKey key;
  bool shift;            // Shift held
  bool other_modifiers;  // any other modifier held: Ctrl, Alt, the system key
};

enum class KeyAction {
  kPassOn,       // the focused control receives the key
  kSwallow,      // the key goes nowhere and nothing happens
  kMoveFocus,    // the focus moves to KeyDecision::control
  kCloseWindow,  // the window is closed, as by its close button
};

struct KeyDecision {
  KeyAction action;
  int control = -1;        // for kMoveFocus: the index in the definition
  bool backwards = false;  // for kMoveFocus: Shift+Tab

  // Whether the focused control is kept from seeing the key.
  bool consumed() const { return action != KeyAction::kPassOn; }
};

// focused: the index of the control that has the focus, or -1 when none of
// the window's controls has it. can_take_focus: whether a control is
// visible and enabled now; only those of the tab stops take part in Tab.
KeyDecision DecideWindowKey(const WindowDefinition& definition, KeyPress press, int focused,
                            const std::function<bool(int control)>& can_take_focus);
