// Which display Qt opens, decided before QApplication exists, and the one
// line the program prints when there is none: without this Qt's own
// start-up would abort the process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// True when QT_QPA_PLATFORM names a platform that needs no display server,
// or when DISPLAY or WAYLAND_DISPLAY is set. Takes the three variables'
// values (null when unset).
bool DisplayConfigured(const char* qpa_platform, const char* display, const char* wayland_display);

// The platforms Qt should try, in order, for QT_QPA_PLATFORM; null to leave
// the user's own setting. X11 comes first whenever there is an X display
// (XWayland under a Wayland session), since the window can then be centred
// as designed; a Wayland compositor places windows itself, so native
// Wayland is only the fallback.
const char* PlatformsToTry(const char* qpa_platform, const char* display,
                           const char* wayland_display);

// Makes a fatal failure of Qt's platform start-up end the process quietly
// with the exit status 255 after one line on stderr, instead of an abort.
// Messages Qt prints meanwhile are held back, and the line tells from them
// which platform was tried and why it failed. Undone by EndStartupGuard.
void BeginStartupGuard();
void EndStartupGuard();

// Why no platform could be opened, from the messages Qt printed while
// trying and its final fatal message: each platform it tried with the
// reason it gave.
std::string DescribePlatformFailure(const std::vector<std::string>& messages,
                                    std::string_view fatal);

// The one line printed when no display could be opened, for a reason.
std::string NoDisplayLine(std::string_view reason);
