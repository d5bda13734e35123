#include "utf8_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

void UseUtf8CharacterLocale() {
  // Without LANG or LC_* the locale is "C", whose character set is ASCII:
  // the title would reach window managers as Latin-1 mojibake in WM_NAME.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    return;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");
}
