#include "voice_engine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <utility>

#include "spoken_runs.h"
#include "synthesizer.h"
#include "text_pieces.h"
#include "time_stretch.h"

namespace {

// About 190 ms at 22050 Hz: enough to ride over the synthesis of the next
// piece, short enough that a rate change is heard soon.
constexpr std::size_t kRingSamples = 4096;
// The time stretch is fed this much at a time, so a rate change applies to
// the very next block.
constexpr std::size_t kStretchBlock = 256;
// Silence played before the sink stops: more than any device's buffer, so
// the end of the speech is heard whole, and short enough that the stream is
// gone soon after the speech.
constexpr std::uint64_t kLingerMilliseconds = 500;
// Paused mid-text, the stream stays a while longer, so that a resume soon
// after is heard at once: a sound server may take seconds to start a new
// stream on a sink that has just gone idle.
constexpr std::uint64_t kPausedLingerMilliseconds = 5000;
// Without speech to wait for it, loading begins this long after the engine
// is made; see SynthesisLoop.
constexpr std::chrono::milliseconds kLoadDelay{250};

// Said once per process, the first time speech would be played into
// nothing: the window itself shows no message, so this is the one place a
// user can learn why the program is silent.
void ReportNoSoundOutput() {
  static std::once_flag reported;
  std::call_once(reported, [] {
    std::fprintf(stderr,
                 "%s: no sound output could be opened (no sound server or sound card "
                 "answered), so the speech is not heard\n",
                 program_invocation_short_name);
  });
}

}  // namespace

VoiceEngine::VoiceEngine(std::string data_path, int sample_rate, std::shared_ptr<AudioSink> sink,
                         SynthesisTap tap)
    : data_path_(std::move(data_path)),
      sample_rate_(sample_rate),
      linger_samples_(static_cast<std::uint64_t>(sample_rate) * kLingerMilliseconds / 1000),
      paused_linger_samples_(static_cast<std::uint64_t>(sample_rate) * kPausedLingerMilliseconds /
                             1000),
      sink_(std::move(sink)),
      tap_(std::move(tap)),
      ring_(kRingSamples) {
  synthesis_thread_ = std::thread([this] { SynthesisLoop(); });
}

VoiceEngine::~VoiceEngine() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    DropEverything(lock);
  }
  wake_.notify_all();
  synthesis_thread_.join();
  if (playing_ != nullptr) {
    playing_->Stop();
  }
}

bool VoiceEngine::SetVolume(int volume) {
  if (volume < kVolumeRange.minimum || volume > kVolumeRange.maximum) {
    return false;
  }
  volume_ = volume;
  return true;
}

bool VoiceEngine::SetRate(int rate) {
  if (rate < kRateRange.minimum || rate > kRateRange.maximum) {
    return false;
  }
  rate_ = rate;
  return true;
}

void VoiceEngine::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void VoiceEngine::Resume() {
  {
    std::lock_guard lock(mutex_);
    paused_ = false;
  }
  wake_.notify_one();
}

std::int32_t VoiceEngine::Speak(std::u16string text, bool purge) {
  std::deque<Request> dropped;
  std::int32_t stream = 0;
  {
    std::unique_lock lock(mutex_);
    if (purge) {
      dropped.swap(queue_);
      DropEverything(lock);
    }
    stream = ++last_stream_;
    queue_.push_back({stream, std::move(text)});
  }
  wake_.notify_one();
  // The dropped texts, which may be large, are freed here, outside the lock.
  return stream;
}

void VoiceEngine::WaitUntilDone(std::int32_t stream) {
  std::unique_lock lock(mutex_);
  stream_done_.wait(lock, [&] { return done_through_ >= stream || stopping_; });
}

void VoiceEngine::DropEverything(std::unique_lock<std::mutex>&) {
  ++generation_;
  queue_.clear();
  read_ = written_;
  stream_ends_.clear();
  done_through_ = last_stream_;
  wake_.notify_all();
  stream_done_.notify_all();
}

bool VoiceEngine::Dropped(std::uint64_t generation) const {
  return generation_.load() != generation;
}

std::size_t VoiceEngine::Fill(std::span<std::int16_t> out) {
  std::size_t count = 0;
  bool finished_stream = false;
  bool fell_silent = false;
  {
    std::lock_guard lock(mutex_);
    if (!paused_) {
      // A stream is done once the sink comes back for more after its last
      // sample: by then that sample has been handed on.
      while (!stream_ends_.empty() && stream_ends_.front().position <= read_) {
        done_through_ = stream_ends_.front().stream;
        stream_ends_.pop_front();
        finished_stream = true;
      }
      count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), written_ - read_));
      const int volume = volume_.load();
      for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t sample = ring_[(read_ + i) % ring_.size()];
        out[i] = static_cast<std::int16_t>(sample * volume / kVolumeRange.maximum);
      }
      read_ += count;
    }
    const std::uint64_t silent_before = silent_samples_;
    silent_samples_ = (count > 0 ? 0 : silent_samples_) + (out.size() - count);
    const std::uint64_t linger = Linger();
    fell_silent = silent_before < linger && silent_samples_ >= linger;
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::int16_t{0});
  if (count > 0 || fell_silent) {
    wake_.notify_one();
  }
  if (finished_stream) {
    stream_done_.notify_all();
  }
  return count;
}

void VoiceEngine::SynthesisLoop() {
  std::unique_lock lock(mutex_);
  // Loading takes tens of milliseconds, which the window's start-up does not
  // wait for. It is put off until speech is queued or the window has had
  // time to come up: loading a shared library holds the loader's lock, which
  // the toolkit's own plug-ins need on the way to the first frame, and on a
  // machine of two cores it takes one from the display server as well.
  wake_.wait_for(lock, kLoadDelay, [this] { return stopping_ || !queue_.empty(); });
  if (stopping_) {
    return;
  }
  lock.unlock();
  synthesizer::Load(data_path_);
  // The pinyin table too, so that the first text is not kept waiting for it.
  MandarinReader();
  lock.lock();
  for (;;) {
    if (stopping_) {
      return;
    }
    if (queue_.empty()) {
      WaitForWork(lock);
      continue;
    }
    const Request request = std::move(queue_.front());
    queue_.pop_front();
    const std::uint64_t generation = generation_.load();
    speaking_ = true;
    if (SinkChangeDue()) {
      ChangeSink(lock);
    }
    lock.unlock();
    SpeakRequest(request, generation);
    lock.lock();
    speaking_ = false;
  }
}

bool VoiceEngine::Busy() const {
  return speaking_ || !queue_.empty() || written_ != read_ || !stream_ends_.empty();
}

bool VoiceEngine::SinkChangeDue() const {
  if (stopping_) {
    return false;
  }
  if (!paused_ && Busy()) {
    return playing_ == nullptr;
  }
  return playing_ != nullptr && silent_samples_ >= Linger();
}

std::uint64_t VoiceEngine::Linger() const {
  return paused_ && Busy() ? paused_linger_samples_ : linger_samples_;
}

void VoiceEngine::ChangeSink(std::unique_lock<std::mutex>& lock) {
  AudioSink* const stopping = playing_;
  silent_samples_ = 0;
  lock.unlock();
  AudioSink* started = nullptr;
  if (stopping != nullptr) {
    stopping->Stop();
  } else if (sink_ && sink_->Start(*this, sample_rate_)) {
    started = sink_.get();
  } else {
    ReportNoSoundOutput();
    if (!null_sink_) {
      null_sink_ = MakeNullSink();
    }
    null_sink_->Start(*this, sample_rate_);
    started = null_sink_.get();
  }
  lock.lock();
  playing_ = started;
}

void VoiceEngine::WaitForWork(std::unique_lock<std::mutex>& lock) {
  if (SinkChangeDue()) {
    ChangeSink(lock);
  } else {
    wake_.wait(lock);
  }
}

void VoiceEngine::SpeakRequest(const Request& request, std::uint64_t generation) {
  synthesising_ = request.stream;
  SpeakText(request.text, generation);
  pending_.clear();
  pending_read_ = 0;
  std::lock_guard lock(mutex_);
  if (!Dropped(generation)) {
    stream_ends_.push_back({written_, request.stream});
  }
}

void VoiceEngine::SpeakText(std::u16string_view text, std::uint64_t generation) {
  try {
    TimeStretch stretch(sample_rate_);
    // espeak-ng calls this from inside its C code, which no exception may
    // cross.
    const synthesizer::SampleConsumer take = [&](std::span<const std::int16_t> samples) {
      try {
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        return Deliver(stretch, generation, false);
      } catch (const std::bad_alloc&) {
        return false;
      }
    };
    // Loaded with espeak-ng (SynthesisLoop); null when no table is installed.
    const reading::Reader* reader = MandarinReader();
    while (!text.empty() && reader != nullptr) {
      const std::size_t length = NextPieceLength(text);
      const std::vector<SpokenRun> runs = SpokenRuns(reader->Read(text.substr(0, length)));
      text.remove_prefix(length);
      for (const SpokenRun& run : runs) {
        if (!synthesizer::Synthesize(run.text, run.voice, take)) {
          return;
        }
      }
      if (!Deliver(stretch, generation, true)) {
        return;
      }
    }
    stretch.Flush();
    Deliver(stretch, generation, true);
  } catch (const std::bad_alloc&) {
    // Out of memory: what was delivered is spoken, and the stream ends there.
  }
}

bool VoiceEngine::Deliver(TimeStretch& stretch, std::uint64_t generation, bool wait) {
  for (;;) {
    stretch.SetSpeed(SpeedForRate(rate_.load()));
    while (stretch.Available() < kStretchBlock && pending_read_ < pending_.size()) {
      const std::size_t count = std::min(kStretchBlock, pending_.size() - pending_read_);
      if (!stretch.Write(std::span(pending_).subspan(pending_read_, count))) {
        throw std::bad_alloc();
      }
      pending_read_ += count;
    }
    if (pending_read_ == pending_.size()) {
      pending_.clear();
      pending_read_ = 0;
    }
    if (stretch.Available() == 0) {
      return !Dropped(generation);
    }
    std::unique_lock lock(mutex_);
    while (!Dropped(generation) && written_ - read_ == ring_.size()) {
      if (!wait) {
        return true;
      }
      WaitForWork(lock);
    }
    if (Dropped(generation)) {
      return false;
    }
    const std::size_t start = written_ % ring_.size();
    const std::size_t room = ring_.size() - static_cast<std::size_t>(written_ - read_);
    const std::size_t contiguous = std::min(room, ring_.size() - start);
    const std::span<std::int16_t> added =
        std::span(ring_).subspan(start, stretch.Read(std::span(ring_).subspan(start, contiguous)));
    written_ += added.size();
    if (tap_) {
      tap_(synthesising_, added);
    }
  }
}
