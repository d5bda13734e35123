// Prints MainWindow's definition as rows (see window_rows.h), for the
// scripts that drive the real window.
#include <iostream>

#include "ui/main_window.h"
#include "ui/window_rows.h"

int main() {
  if (!WriteWindowRows(kMainWindow, std::cout)) {
    std::cerr << "qingli-window-rows: a text of the window would split its row\n";
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
