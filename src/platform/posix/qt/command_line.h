// The Linux program's command line, read before Qt or any display is
// touched: --help and --version answer at once, an option nobody knows is
// refused, Qt's own options are left for Qt, and everything else is ignored.
#pragma once

#include <cstdio>
#include <string_view>

struct CommandLine {
  enum class Action {
    kOpenWindow,
    kPrintHelp,
    kPrintVersion,
    kRefuseOption,
  };
  Action action = Action::kOpenWindow;
  std::string_view refused_option;  // for kRefuseOption
  // The values of Qt's -platform and -display options, null when absent:
  // they decide whether a display can be opened, before the environment.
  const char* platform = nullptr;
  const char* display = nullptr;
};

// The first of --help (-h), --version or an unknown option decides; "--"
// ends the options.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Prints the usage or the version on out, or the one line refusing an
// option on err, and returns the exit status: 0, or 2 for a refused option.
int AnswerCommandLine(const CommandLine& command_line, std::FILE* out, std::FILE* err);
