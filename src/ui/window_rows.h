// A window definition as plain rows of tab-separated fields, for the
// scripts that drive the real window: they find it by its title and click
// its controls by name, and read both from here rather than from source.
//
//   title    TITLE
//   size     WIDTH HEIGHT                          (outer size)
//   control  NAME KIND LEFT TOP WIDTH HEIGHT TEXT  (one row a control, in order)
//
// KIND is edit-box, slider, push-button or label.
#pragma once

#include <ostream>

#include "ui/window_definition.h"

// Writes the rows; false, with nothing written, when a text holds a tab or a
// line break, which would split its row.
bool WriteWindowRows(const WindowDefinition& definition, std::ostream& out);
