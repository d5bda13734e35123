// The program's side of the voice output module: the module is loaded the
// first time synthesis or the sound card is needed, which is on a voice's
// own thread.
#include "voice_output.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Installed, the module is in <prefix>/<libdir>/qingli-tts beside
// <prefix>/bin; in the build tree, where the build put it.
std::string ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        program.parent_path().parent_path() / QINGLI_INSTALLED_VOICE_OUTPUT;
    if (std::filesystem::is_regular_file(installed, error)) {
      return installed.string();
    }
  }
  return QINGLI_VOICE_OUTPUT_MODULE;
}

// Null when the module cannot be loaded; the voice is then silent, as
// without a sound card.
const VoiceOutput* Output() {
  static const VoiceOutput* const output = []() -> const VoiceOutput* {
    void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      return nullptr;
    }
    using Entry = const VoiceOutput* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "QingliVoiceOutput"));
    // The module stays loaded for the life of the process, as espeak-ng
    // cannot be unloaded.
    return entry != nullptr ? entry() : nullptr;
  }();
  return output;
}

// Stands for the sound card until it is first started, which loads the
// module and opens the real sink.
class DeviceSink final : public AudioSink {
 public:
  bool Start(AudioSource& source, int sample_rate) override {
    if (!device_) {
      const VoiceOutput* output = Output();
      if (output == nullptr) {
        return false;
      }
      device_ = output->make_device_sink();
    }
    return device_->Start(source, sample_rate);
  }
  void Stop() override {
    if (device_) {
      device_->Stop();
    }
  }

 private:
  std::shared_ptr<AudioSink> device_;
};

}  // namespace

namespace synthesizer {

int Load(const std::string& data_path) {
  const VoiceOutput* output = Output();
  return output != nullptr ? output->load(data_path) : 0;
}

bool Synthesize(const std::string& text, Voice voice, const SampleConsumer& consumer) {
  const VoiceOutput* output = Output();
  return output == nullptr || output->synthesize(text, voice, consumer);
}

}  // namespace synthesizer

std::shared_ptr<AudioSink> MakeDeviceSink() {
  return std::make_shared<DeviceSink>();
}
