/*
 * Decides, before Qt starts, whether a display is configured and which platforms Qt should try,
 * and turns a fatal platform start-up failure into a single line on stderr. BeginStartupGuard
 * installs StartupMessageHandler, which holds each non-fatal Qt message in held_messages. On the
 * fatal message it builds the line from them with DescribePlatformFailure and NoDisplayLine, then
 * exits. EndStartupGuard restores the saved handler and drops the held messages, so the two calls
 * must bracket the start-up.
 */
#include "display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An empty variable counts as unset.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

QtMessageHandler previous_handler = nullptr;
std::vector<std::string> held_messages;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    held_messages.push_back(message.toStdString());
    return;
  }
  const std::string line =
      NoDisplayLine(DescribePlatformFailure(held_messages, message.toStdString()));
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // Nothing of the program has started yet: no voice, no apartment.
  std::_Exit(255);
}

// Qt's names of the display platforms, as users know them.
std::string PlatformName(std::string_view platform) {
  if (platform == "xcb") {
    return "X11";
  }
  if (platform == "wayland") {
    return "Wayland";
  }
  return std::string(platform);
}

}  // namespace

bool DisplayConfigured(const char* qpa_platform, const char* display, const char* wayland_display) {
  if (IsSet(qpa_platform)) {
    const std::string_view platform(qpa_platform);
    // Platforms that draw into memory or onto a device, not to a server.
    for (std::string_view headless : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs"}) {
      // This is a prefix match, so a value with options after the platform name still counts.
      if (platform.substr(0, headless.size()) == headless) {
        return true;
      }
    }
  }
  return IsSet(display) || IsSet(wayland_display);
}

const char* PlatformsToTry(const char* qpa_platform, const char* display,
                           const char* wayland_display) {
  if (IsSet(qpa_platform)) {
    return nullptr;
  }
  if (IsSet(display)) {
    // Qt tries semicolon-separated platforms in order, so with both variables set it tries X11
    // first, then Wayland.
    return IsSet(wayland_display) ? "xcb;wayland" : "xcb";
  }
  // With nothing set, the choice is left to Qt.
  return IsSet(wayland_display) ? "wayland" : nullptr;
}

std::string DescribePlatformFailure(const std::vector<std::string>& messages,
                                    std::string_view fatal) {
  // Qt reports each platform it gave up on after the message that says why.
  static constexpr std::string_view kPluginMessage = "Qt platform plugin \"";
  std::string described;
  std::string reason;
  for (const std::string& message : messages) {
    const std::size_t at = message.find(kPluginMessage);
    if (at == std::string::npos) {
      // A message that names no plugin becomes the reason for the next plugin message; it is
      // dropped if no plugin message follows.
      reason = message;
      continue;
    }
    const std::size_t name_start = at + kPluginMessage.size();
    const std::string_view name =
        std::string_view(message).substr(name_start, message.find('"', name_start) - name_start);
    // For example, a held "cannot connect" message followed by one naming the plugin "xcb" gives
    // "X11: cannot connect"; a "Could not find" message gives "not installed" instead.
    if (message.starts_with("Could not find")) {
      reason = "not installed";
    }
    described += (described.empty() ? "" : "; ") + PlatformName(name) + ": " +
                 (reason.empty() ? "could not be started" : reason);
    reason.clear();
  }
  if (described.empty()) {
    // With no plugin messages, the fatal text is reported as it is.
    described = fatal;
  }
  return described;
}

std::string NoDisplayLine(std::string_view reason) {
  return "qingli-tts: no display could be opened: " + std::string(reason);
}

void BeginStartupGuard() {
  held_messages.clear();
  previous_handler = qInstallMessageHandler(StartupMessageHandler);
}

void EndStartupGuard() {
  qInstallMessageHandler(previous_handler);
  held_messages.clear();
}
