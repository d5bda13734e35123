/*
 * Reads argv once, left to right, into a CommandLine, and then answers it. ParseCommandLine stops
 * at the first help, version or unrecognised dash option, and it ignores plain arguments. It skips
 * Qt's flags and joined options, and consumes the value after each Qt option that takes one,
 * keeping only the -platform and -display values. AnswerCommandLine turns the resulting action
 * into printed text and an exit status.
 */
#include "command_line.h"

#include <algorithm>
#include <array>

#include "program_identity.h"

namespace {

// The options Qt takes from any widget program's command line on Linux
// (QGuiApplication, QApplication and the X11 platform), with a dash or two.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-geometry",
    "-qwindowtitle",
    "-title",
    "-qwindowicon",
    "-icon",
    "-session",
    "-display",
    "-name",
    "-visual",
    "-style",
    "-stylesheet",
    "-qmljsdebugger",
};
// These Qt flags stand alone and take no following value.
constexpr std::array<std::string_view, 6> kQtFlags = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-testability",
};
// Those Qt also takes as -option=value.
constexpr std::array<std::string_view, 3> kQtOptionsWithJoinedValue = {
    "-style=",
    "-stylesheet=",
    "-qmljsdebugger=",
};

// Matches exactly; prefixes are handled by HasJoinedQtValue.
template <std::size_t N>
bool IsOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// Matches by prefix, so "-style=fusion" is skipped whole and its value is never read as a separate
// argument.
bool HasJoinedQtValue(std::string_view option) {
  return std::any_of(kQtOptionsWithJoinedValue.begin(), kQtOptionsWithJoinedValue.end(),
                     [option](std::string_view prefix) { return option.starts_with(prefix); });
}

// The help, around the product's name.
constexpr const char* kUsageStart =
    "Usage: qingli-tts [--help] [--version] [Qt options]\n"
    "\n"
    "Opens the window of ";
constexpr const char* kUsageRest =
    ": type or paste Chinese text and\n"
    "press 朗读 to hear it read aloud; 暂停 pauses and 恢复 resumes.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -display DISPLAY, are passed\n"
    "on to Qt. Other arguments are ignored. See qingli-tts(1).\n";

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine command_line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Arguments after "--" are neither checked nor refused.
    if (argument == "--") {
      break;
    }
    if (argument == "--help" || argument == "-h") {
      command_line.action = CommandLine::Action::kPrintHelp;
      return command_line;
    }
    if (argument == "--version") {
      command_line.action = CommandLine::Action::kPrintVersion;
      return command_line;
    }
    // A lone "-" and any argument without a leading dash are skipped.
    if (argument.size() < 2 || argument[0] != '-') {
      continue;  // not an option
    }
    // Qt reads "--style" as "-style".
    const std::string_view option = argument.starts_with("--") ? argument.substr(1) : argument;
    if (IsOneOf(option, kQtFlags) || HasJoinedQtValue(option)) {
      continue;
    }
    if (IsOneOf(option, kQtOptionsWithValue)) {
      // Qt takes the value only when there is one; so do we.
      if (i + 1 < argc) {
        ++i;
        if (option == "-platform") {
          // The stored pointers refer into argv, which must outlive the CommandLine; "-platform
          // xcb" stores "xcb" and steps past it.
          command_line.platform = argv[i];
        } else if (option == "-display") {
          command_line.display = argv[i];
        }
      }
      continue;
    }
    command_line.action = CommandLine::Action::kRefuseOption;
    // refused_option also views argv; "-foo" or "--foo" ends parsing here, and the text is kept
    // exactly as typed.
    command_line.refused_option = argument;
    return command_line;
  }
  return command_line;
}

int AnswerCommandLine(const CommandLine& command_line, std::FILE* out, std::FILE* err) {
  switch (command_line.action) {
    case CommandLine::Action::kPrintHelp:
      // The help is printed in three pieces so the product name constant sits between the fixed
      // texts.
      std::fputs(kUsageStart, out);
      std::fputs(kQingliProductName, out);
      std::fputs(kUsageRest, out);
      return 0;
    case CommandLine::Action::kPrintVersion:
      std::fprintf(out, "qingli-tts %s\n", kQingliVersion);
      return 0;
    case CommandLine::Action::kRefuseOption:
      std::fprintf(err, "qingli-tts: unknown option '%.*s' (see qingli-tts --help)\n",
                   static_cast<int>(command_line.refused_option.size()),
                   command_line.refused_option.data());
      return 2;
    // This prints nothing and returns 0, the same status as help and version, so the status alone
    // does not tell this case apart.
    case CommandLine::Action::kOpenWindow:
      break;
  }
  return 0;
}
