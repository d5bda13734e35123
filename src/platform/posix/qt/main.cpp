// The Linux program: Qt's start-up, the voice engine's registration, then
// the program's own lifecycle.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/lifecycle.h"
#include "command_line.h"
#include "display_check.h"
#include "program_identity.h"
#include "qt_toolkit.h"
#include "utf8_locale.h"

#ifdef QINGLI_HAS_VOICE_ENGINE
#include "platform/posix/voice/voice_registration.h"
#endif

int main(int argc, char** argv) {
  // --help and --version work without any display.
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (command_line.action != CommandLine::Action::kOpenWindow) {
    return AnswerCommandLine(command_line, stdout, stderr);
  }
  // Qt aborts when it cannot open a display; the user gets one line instead.
  // Qt's -platform and -display options come before the environment.
  const char* const qpa_platform =
      command_line.platform ? command_line.platform : std::getenv("QT_QPA_PLATFORM");
  const char* const display = command_line.display ? command_line.display : std::getenv("DISPLAY");
  const char* const wayland_display = std::getenv("WAYLAND_DISPLAY");
  if (!DisplayConfigured(qpa_platform, display, wayland_display)) {
    std::fprintf(stderr, "%s\n",
                 NoDisplayLine("neither DISPLAY nor WAYLAND_DISPLAY is set").c_str());
    return 255;
  }
  if (const char* platforms = PlatformsToTry(qpa_platform, display, wayland_display)) {
    qputenv("QT_QPA_PLATFORM", platforms);
  }
  BeginStartupGuard();
  QApplication application(argc, argv);
  EndStartupGuard();
  // Wayland desktops find the window's menu entry, and its icon, by this.
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kQingliDesktopId));
  // Some platforms (linuxfb without its device) start without any screen
  // instead of failing; the window has nowhere to open then.
  if (QGuiApplication::primaryScreen() == nullptr) {
    const std::string line =
        NoDisplayLine(QGuiApplication::platformName().toStdString() + ": it has no screen");
    std::fprintf(stderr, "%s\n", line.c_str());
    return 255;
  }
  UseUtf8CharacterLocale();
  // Only the program's quit rule ends the loop.
  QApplication::setQuitOnLastWindowClosed(false);

#ifdef QINGLI_HAS_VOICE_ENGINE
  RegisterSpeechVoiceClass();
#endif
  std::int32_t exit_code = 0;
  {
    QtToolkit toolkit;
    OleApartment apartment;
    exit_code = RunProgram(toolkit, apartment);
  }
#ifdef QINGLI_HAS_VOICE_ENGINE
  RevokeSpeechVoiceClass();
#endif
  return exit_code;
}
