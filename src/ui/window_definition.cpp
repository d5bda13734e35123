/*
 * Answers whether an index names a control of the given kind, rejecting negative and out-of-range
 * indexes before reading the list.
 */
#include "ui/window_definition.h"

#include <cstddef>

bool IsControlOfKind(const WindowDefinition& definition, int control, ControlKind kind) {
  return control >= 0 && static_cast<std::size_t>(control) < definition.controls.size() &&
         definition.controls[static_cast<std::size_t>(control)].kind == kind;
}
