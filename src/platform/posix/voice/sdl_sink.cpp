// The sound card, through SDL's audio callback.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio_sink.h"
#include "program_identity.h"

namespace {

// SDL's subsystem start and stop, and opening devices, are kept to one
// thread at a time: a process may hold more than one voice, and a device
// may still be closing when the next one opens.
std::mutex sdl_mutex;

// A period of 512 samples (23 ms at espeak-ng's 22050 Hz) keeps pause,
// resume and volume changes well inside one 50 ms buffer.
constexpr Uint16 kPeriodSamples = 512;

void DiscardLogMessage(void*, int, SDL_LogPriority, const char*) {}

void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL falls back to ALSA when there is no sound server, and ALSA reports a
// missing sound card on standard error. SDL loads ALSA at run time, so we
// reach the same library the same way and give it a handler that keeps
// quiet. The library stays loaded for the life of the process.
void SilenceAlsa() {
  static const bool silenced = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
      return false;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    auto* set_handler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set_handler != nullptr && set_handler(DiscardAlsaMessage) == 0;
  }();
  static_cast<void>(silenced);
}

// SDL's audio is started once, by the first sink to play, and kept for the
// life of the process: streams then open and close as speech comes and
// goes without SDL starting over each time (which also leaks a little of
// its memory on every restart).
bool audio_started = false;      // under sdl_mutex
bool any_device_opened = false;  // under sdl_mutex

bool StartAudio() {
  // The user sees a window, not a console: SDL has nothing to tell them.
  SDL_LogSetOutputFunction(DiscardLogMessage, nullptr);
  SilenceAlsa();
  // Left to itself SDL takes SIGINT and SIGTERM and turns them into quit
  // events that nobody here reads, so the program would ignore being told
  // to end, at logout for one.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kQingliProductName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "朗读");
  audio_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return audio_started;
}

// What SDL's callback reaches. It outlives the sink until the device is
// closed, and is cut from the voice the moment the sink stops.
struct DeviceLink {
  std::mutex mutex;
  AudioSource* source = nullptr;
};

void Callback(void* user, Uint8* stream, int length) {
  auto* link = static_cast<DeviceLink*>(user);
  const std::span out(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(length) / 2);
  std::lock_guard lock(link->mutex);
  if (link->source != nullptr) {
    link->source->Fill(out);
  } else {
    std::fill(out.begin(), out.end(), std::int16_t{0});
  }
}

// Closes devices in the background. SDL's close waits until the sound
// server next asks for audio, which with a long server-side buffer (a
// PulseAudio null sink keeps two seconds) takes over a second, and neither
// releasing a voice nor the next start of a sink must wait for that: a sink
// opens again while its last device is still closing. Closes still under
// way are finished at exit.
class DeviceCloser {
 public:
  ~DeviceCloser() { Finish(); }

  void Close(SDL_AudioDeviceID device, std::unique_ptr<DeviceLink> link) {
    std::lock_guard lock(mutex_);
    ReapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    closing_.push_back({std::thread([device, link = std::move(link), done] {
                          SDL_CloseAudioDevice(device);
                          SDL_TLSCleanup();
                          *done = true;
                        }),
                        done});
  }

  void Finish() {
    std::vector<Closing> closing;
    {
      std::lock_guard lock(mutex_);
      closing.swap(closing_);
    }
    for (Closing& close : closing) {
      close.thread.join();
    }
  }

 private:
  struct Closing {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  // Joins the closes that have ended, so that a long session does not keep
  // a finished thread for every sentence it read.
  void ReapFinished() {
    std::erase_if(closing_, [](Closing& close) {
      if (!*close.done) {
        return false;
      }
      close.thread.join();
      return true;
    });
  }

  std::mutex mutex_;
  std::vector<Closing> closing_;
};

DeviceCloser& Closer() {
  static DeviceCloser closer;
  return closer;
}

class SdlSink final : public AudioSink {
 public:
  SdlSink() = default;
  ~SdlSink() override { Stop(); }
  SdlSink(const SdlSink&) = delete;
  SdlSink& operator=(const SdlSink&) = delete;

  // Opens the device afresh each time; a sink that found no device once
  // does not try again.
  bool Start(AudioSource& source, int sample_rate) override {
    if (device_ != 0 || unavailable_) {
      return false;
    }
    std::lock_guard lock(sdl_mutex);
    const bool opened = Open(source, sample_rate);
    // SDL keeps an error text for each thread that calls it, and frees it
    // by itself only for threads of its own; the voice's thread is not one.
    SDL_TLSCleanup();
    return opened;
  }

  void Stop() override {
    if (device_ == 0) {
      return;
    }
    {
      // Waits for a callback in progress; later ones play silence.
      std::lock_guard lock(link_->mutex);
      link_->source = nullptr;
    }
    Closer().Close(device_, std::move(link_));
    device_ = 0;
  }

 private:
  bool Open(AudioSource& source, int sample_rate) {
    if (!audio_started && !StartAudio()) {
      unavailable_ = true;
      return false;
    }
    auto link = std::make_unique<DeviceLink>();
    link->source = &source;
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kPeriodSamples;
    wanted.callback = &Callback;
    wanted.userdata = link.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our format to whatever the device
    // takes. The default device is a shared stream on every back end.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
      // Without any device SDL's audio is left stopped, so that nothing of
      // it stays behind in a program that cannot play.
      if (!any_device_opened) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_started = false;
      }
      unavailable_ = true;
      return false;
    }
    any_device_opened = true;
    link_ = std::move(link);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<DeviceLink> link_;
  bool unavailable_ = false;
};

}  // namespace

std::shared_ptr<AudioSink> MakeDeviceSink() {
  return std::make_shared<SdlSink>();
}
