/*
 * Tests ParseCommandLine, which picks one action from the arguments, and AnswerCommandLine, which
 * prints for that action and returns an exit status. Parse puts the program name in front, so each
 * case lists only the arguments. Answer sends both streams to temporary files and reads them back,
 * so a test sees exactly what went to standard output and what went to standard error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "program_identity.h"

namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "qingli-tts");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// The first option that is either the program's own or unknown decides the action: --help before
// --version prints help, and an unknown option before --help is refused. Plain words, a lone "-",
// Qt's own options and the values those options take are passed over.
TEST(QtCommandLine, DecidesByTheFirstOptionOfItsOwnOrUnknown) {
  const struct {
    std::vector<const char*> arguments;
    Action action;
    std::string refused;
  } cases[] = {
      {{}, Action::kOpenWindow, ""},
      {{"notes.txt", "-", "你好"}, Action::kOpenWindow, ""},
      {{"--help"}, Action::kPrintHelp, ""},
      {{"-h", "--version"}, Action::kPrintHelp, ""},
      {{"--version", "--bogus"}, Action::kPrintVersion, ""},
      {{"notes.txt", "--version"}, Action::kPrintVersion, ""},
      {{"--bogus", "--help"}, Action::kRefuseOption, "--bogus"},
      {{"-x"}, Action::kRefuseOption, "-x"},
      {{"-help"}, Action::kRefuseOption, "-help"},
      {{"-platformx", "xcb"}, Action::kRefuseOption, "-platformx"},
      // "--" ends the options: what follows is text, not an option.
      {{"--", "--help", "--bogus"}, Action::kOpenWindow, ""},
      // Qt's own options, with their values, single or double dash.
      {{"-platform", "offscreen", "-reverse", "-style=Fusion", "--stylesheet", "a.qss"},
       Action::kOpenWindow,
       ""},
      {{"-geometry", "100x100+0+0", "-title", "x", "-nograb", "--widgetcount"},
       Action::kOpenWindow,
       ""},
      // A value that looks like an option is still the value Qt takes.
      {{"-qwindowtitle", "--help"}, Action::kOpenWindow, ""},
      // A value option at the end takes nothing, as in Qt.
      {{"-session"}, Action::kOpenWindow, ""},
  };
  for (const auto& c : cases) {
    const CommandLine command_line = Parse(c.arguments);
    std::string shown;
    for (const char* argument : c.arguments) {
      shown += std::string(argument) + " ";
    }
    EXPECT_EQ(command_line.action, c.action) << shown;
    EXPECT_EQ(command_line.refused_option, c.refused) << shown;
  }
}

TEST(QtCommandLine, QtPlatformAndDisplayOptionsAreKeptForTheDisplayCheck) {
  // With neither option given, both fields stay null.
  const CommandLine none = Parse({"notes.txt"});
  EXPECT_EQ(none.platform, nullptr);
  EXPECT_EQ(none.display, nullptr);

  const CommandLine both = Parse({"-platform", "xcb", "--display", ":3", "-platform", "offscreen"});
  ASSERT_NE(both.platform, nullptr);
  ASSERT_NE(both.display, nullptr);
  EXPECT_STREQ(both.platform, "offscreen");  // the last one counts, as in Qt
  EXPECT_STREQ(both.display, ":3");
}

// What each answer prints, and where.
struct Printed {
  int status;
  std::string out;
  std::string err;
};

// Reads a temporary file from its start and then closes it, so each file can be read only once.
std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    text += static_cast<char>(c);
  }
  std::fclose(file);
  return text;
}

Printed Answer(std::vector<const char*> arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = AnswerCommandLine(Parse(arguments), out, err);
  return {status, ReadBack(out), ReadBack(err)};
}

TEST(QtCommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
  const Printed help = Answer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: qingli-tts ")) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Printed version = Answer({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version answer is exactly the program name, the version and a newline.
  EXPECT_EQ(version.out, std::string("qingli-tts ") + kQingliVersion + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(QtCommandLine, AnUnknownOptionIsOneLineOnStandardErrorWithStatusTwo) {
  const Printed refused = Answer({"--bogus"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  // An unknown option gives exit status 2 and one line on standard error naming the option, with
  // nothing on standard output.
  EXPECT_EQ(refused.err, "qingli-tts: unknown option '--bogus' (see qingli-tts --help)\n");
}

}  // namespace
