// The program's narrow strings are UTF-8, and so must be the character
// locale: Xlib converts the window's title for the WM_NAME property from it.
#pragma once

// Switches the character locale (LC_CTYPE) to C.UTF-8 unless the one the
// environment gives already uses UTF-8. Call after QApplication exists (its
// start-up sets the locale from the environment) and before any window.
void UseUtf8CharacterLocale();
