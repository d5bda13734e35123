// Speaks a text through the speech voice's automation interface, exactly as
// the program does, to hear the voice without the window; or shows how the
// voice reads it, without sound.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation_runtime.h"
#include "capture_sink.h"
#include "normalise.h"
#include "program_identity.h"
#include "reader.h"
#include "speech/speech_voice.h"
#include "spoken_runs.h"
#include "text/utf.h"
#include "voice_factory.h"
#include "voice_registration.h"

namespace {

// Printed to standard output for --help, and to standard error after a command-line error message.
constexpr char kUsage[] =
    "usage: qingli-say [options] [--] [text...]\n"
    "Speaks the text, or else each line of FILE or of standard input as it arrives.\n"
    "  --rate N      speed, -10..10 (default 0)\n"
    "  --volume N    volume, 0..100 (default 100)\n"
    "  --pinyin      print how each line is read (pinyin with tone digits, Latin\n"
    "                words as they stand) instead of speaking it\n"
    "  --normalised  print each line as the Chinese text it is read as, with\n"
    "                numbers, dates, units and signs put into words\n"
    "  -f FILE       read the text from FILE\n"
    "  -w FILE.wav   write the speech to FILE.wav instead of playing it\n"
    "  -h, --help    show this help\n"
    "  --version     print the version\n";

// Filled by ParseOptions; words and input_file never both hold something, and with neither the
// text comes from standard input.
struct Options {
  int rate = 0;
  int volume = 100;
  bool pinyin = false;
  bool normalised = false;
  std::string input_file;
  std::string wav_file;
  std::vector<std::string> words;
};

// Returns exit status 1 so callers can return it as it stands; command-line errors use 2 instead.
int Fail(const std::string& reason) {
  std::cerr << "qingli-say: " << reason << "\n";
  return 1;
}

// A whole decimal integer within [low, high].
std::optional<int> ParseNumber(const char* text, int low, int high) {
  // strtol reports overflow only through errno, so a value left over from earlier would reject a
  // good number; "12x" fails on end, "" on end == text.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// What the command line asks for besides speaking or reading.
enum class Answer { kNone, kHelp, kVersion };

// Parses the command line; a message for the user when it is not valid.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options, Answer& answer) {
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Anything after "--", an empty argument, a lone "-" or a word not starting with '-' is text
    // to speak.
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      options.words.emplace_back(argument);
      continue;
    }
    const bool takes_value =
        argument == "--rate" || argument == "--volume" || argument == "-f" || argument == "-w";
    // Checked before the option is matched, so a trailing "--rate" is refused here instead of
    // reading argv[argc].
    if (takes_value && i + 1 >= argc) {
      return std::string(argument) + " needs a value";
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      // Help and version return at once, so later arguments are not checked: "-h --bogus" still
      // prints the help.
      answer = Answer::kHelp;
      return std::nullopt;
    } else if (argument == "--version") {
      answer = Answer::kVersion;
      return std::nullopt;
    } else if (argument == "--pinyin") {
      options.pinyin = true;
    } else if (argument == "--normalised") {
      options.normalised = true;
    } else if (argument == "--rate" || argument == "--volume") {
      const bool rate = argument == "--rate";
      const std::optional<int> value =
          rate ? ParseNumber(argv[++i], -10, 10) : ParseNumber(argv[++i], 0, 100);
      if (!value) {
        return std::string(argument) + ": not a whole number in " + (rate ? "-10..10" : "0..100") +
               ": " + argv[i];
      }
      (rate ? options.rate : options.volume) = *value;
    } else if (argument == "-f") {
      options.input_file = argv[++i];
    } else if (argument == "-w") {
      options.wav_file = argv[++i];
    } else {
      return "unknown option " + std::string(argument);
    }
  }
  // Checked only after the whole line is parsed, so the order of text and -f does not matter.
  if (!options.words.empty() && !options.input_file.empty()) {
    return std::string("give either a text or -f FILE, not both");
  }
  return std::nullopt;
}

// Hands the voice's sink on, and remembers whether it could play and at
// which sample rate.
class WatchedSink final : public AudioSink {
 public:
  // Passes every call on to the inner sink; the lock lets Start record results while Failed and
  // SampleRate are read from another thread.
  explicit WatchedSink(std::shared_ptr<AudioSink> inner) : inner_(std::move(inner)) {}
  bool Start(AudioSource& source, int sample_rate) override {
    const bool started = inner_->Start(source, sample_rate);
    std::lock_guard lock(mutex_);
    // Once a start has failed, the flag stays set, so a later line that plays does not hide it.
    failed_ = failed_ || !started;
    sample_rate_ = sample_rate;
    return started;
  }
  void Stop() override { inner_->Stop(); }
  bool Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
  }
  int SampleRate() const {
    std::lock_guard lock(mutex_);
    return sample_rate_;
  }

 private:
  const std::shared_ptr<AudioSink> inner_;
  mutable std::mutex mutex_;
  bool failed_ = false;
  int sample_rate_ = 0;
};

// Lowest byte first: 0x12345678 over 4 bytes is written 78 56 34 12.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Each 16-bit mono sample takes 2 bytes: 1000 samples give 2000 data bytes.
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: "WAVE" (4), the format chunk's header and
  // body (8 + 16) and the data header (8) make 36, plus the data.
  PutLittleEndian(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // format chunk size
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
  // One channel of 2-byte samples: at 22050 Hz, 44100 bytes a second.
  PutLittleEndian(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes a second
  PutLittleEndian(out, 2, 2);                                     // bytes a frame
  PutLittleEndian(out, 16, 2);                                    // bits a sample
  out.write("data", 4);
  PutLittleEndian(out, data_bytes, 4);
  for (const std::int16_t sample : samples) {
    // The cast keeps the two's-complement bits, so -1 is written FF FF.
    PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  }
  // A stream that failed to open or write stays failed, so the flush's result reports any error of
  // the whole header and data.
  return static_cast<bool>(out.flush());
}

// Calls each(line) for the words, or for each line of the file or of
// standard input as it arrives, until it returns false. False when the file
// cannot be read.
template <typename Each>
bool ForEachText(const Options& options, Each&& each) {
  // The words are joined with single spaces into one text and handed over in one call.
  if (!options.words.empty()) {
    std::string text;
    for (const std::string& word : options.words) {
      text += text.empty() ? "" : " ";
      text += word;
    }
    each(text);
    return true;
  }
  std::ifstream file;
  if (!options.input_file.empty()) {
    file.open(options.input_file);
    if (!file) {
      return false;
    }
  }
  std::istream& in = options.input_file.empty() ? std::cin : file;
  // Stops at the end of input or as soon as each returns false.
  for (std::string line; std::getline(in, line) && each(line);) {
  }
  return true;
}

int ShowPinyin(const Options& options) {
  const reading::Reader* reader = MandarinReader();
  if (reader == nullptr) {
    return Fail("no pinyin table (is qingli-tts installed whole?)");
  }
  const bool read = ForEachText(options, [&](const std::string& line) {
    const std::optional<std::u16string> wide = WidenUtf8(line);
    // A line that is not valid UTF-8 prints an empty line, so output lines stay matched to input
    // lines.
    std::cout << (wide ? reading::SpelledOut(reader->Read(*wide)) : "") << std::endl;
    return true;
  });
  return read ? 0 : Fail("cannot read " + options.input_file);
}

int ShowNormalised(const Options& options) {
  const bool read = ForEachText(options, [](const std::string& line) {
    const std::optional<std::u16string> wide = WidenUtf8(line);
    std::cout << (wide ? EncodeUtf8(reading::Normalise(*wide).Text()) : "") << std::endl;
    return true;
  });
  return read ? 0 : Fail("cannot read " + options.input_file);
}

int Speak(const Options& options) {
  if (MandarinReader() == nullptr) {
    return Fail("no pinyin table (is qingli-tts installed whole?)");
  }
  const bool to_file = !options.wav_file.empty();
  // Made even when playing; it paces as fast as possible, so writing a file does not wait for the
  // speech's real time.
  const auto capture = std::make_shared<CaptureSink>(PacedSink::Pace::kAsFastAsPossible);
  const auto sink = std::make_shared<WatchedSink>(
      to_file ? std::static_pointer_cast<AudioSink>(capture) : MakeDeviceSink());
  VoiceOptions voice_options = DefaultVoiceOptions();
  voice_options.sink = sink;
  // The sink reaches the voice only through this registration, which must come before the voice is
  // created.
  if (!RegisterSpeechVoiceClass(std::move(voice_options))) {
    return Fail("could not register the speech voice");
  }
  int status = 0;
  {
    // The inner block ends the voice before RevokeSpeechVoiceClass runs.
    CoInitialize(nullptr);
    SpeechVoice voice;
    if (!voice.Create()) {
      status = Fail("no Mandarin voice (is espeak-ng-data installed?)");
    } else {
      voice.SetRate(options.rate);
      voice.SetVolume(options.volume);
      bool spoken = false;
      const bool read = ForEachText(options, [&](const std::string& line) {
        // With no audio output there is no point reading on.
        if (sink->Failed()) {
          return false;
        }
        // Returns once the line has been spoken.
        spoken = voice.Speak(line, 0) > 0 || spoken;
        return true;
      });
      if (!read) {
        status = Fail("cannot read " + options.input_file);
      } else if (sink->Failed()) {
        status = Fail("no audio output could be opened");
      } else if (!spoken) {
        status = Fail("nothing was spoken");
      }
    }
    CoUninitialize();
  }
  RevokeSpeechVoiceClass();
  // The file is written only after every line has been spoken and nothing failed, at the sample
  // rate of the sink's last start.
  if (status == 0 && to_file &&
      !WriteWav(options.wav_file, capture->Speech(), sink->SampleRate())) {
    status = Fail("cannot write " + options.wav_file);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  Answer answer = Answer::kNone;
  if (const std::optional<std::string> error = ParseOptions(argc, argv, options, answer)) {
    // A parse error prints the message and the usage and gives status 2.
    std::cerr << "qingli-say: " << *error << "\n" << kUsage;
    return 2;
  }
  if (answer == Answer::kHelp) {
    std::cout << kUsage;
    return 0;
  }
  if (answer == Answer::kVersion) {
    std::cout << "qingli-say " << kQingliVersion << "\n";
    return 0;
  }
  // --normalised wins over --pinyin when both are given; neither one speaks.
  if (options.normalised) {
    return ShowNormalised(options);
  }
  return options.pinyin ? ShowPinyin(options) : Speak(options);
}
