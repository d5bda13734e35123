/*
 * Turns a window definition into tab-separated rows: the title, the outer size, then one row for
 * each control in definition order. The rows collect in a string buffer and reach the stream only
 * after every text passes the tab and line-break check, so a failure writes nothing.
 */
#include "ui/window_rows.h"

#include <sstream>
#include <string_view>

namespace {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      return "edit-box";
    case ControlKind::kSlider:
      return "slider";
    case ControlKind::kPushButton:
      return "push-button";
    case ControlKind::kLabel:
      return "label";
  }
  // Reached only for a value outside the enum's four kinds.
  return "unknown";
}

bool FitsInARow(std::string_view text) {
  return text.find_first_of("\t\r\n") == std::string_view::npos;
}

}  // namespace

bool WriteWindowRows(const WindowDefinition& definition, std::ostream& out) {
  std::ostringstream rows;
  if (!FitsInARow(definition.title)) {
    return false;
  }
  rows << "title\t" << definition.title << '\n';
  rows << "size\t" << definition.outer_size.width << '\t' << definition.outer_size.height << '\n';
  for (const ControlDefinition& control : definition.controls) {
    // Accessible names and slider ranges are not written, so only these two texts need checking.
    if (!FitsInARow(control.name) || !FitsInARow(control.text)) {
      return false;
    }
    const ControlBounds& bounds = control.bounds;
    rows << "control\t" << control.name << '\t' << KindName(control.kind) << '\t' << bounds.left
         << '\t' << bounds.top << '\t' << bounds.width << '\t' << bounds.height << '\t'
         << control.text << '\n';
  }
  out << rows.str();
  return true;
}
