/*
 * Backs the voice tests' helpers. SynthesisRecord keeps synthesized samples in runs by stream
 * number, guarded by one mutex. CapturedVoice builds a SpeechVoice through a briefly registered
 * class whose synthesis tap feeds that record, while CreateVoice makes a voice straight from the
 * factory for IDispatch-level calls. CallByName resolves the member through FindMember, reverses
 * the arguments, invokes, then clears the arguments whatever the outcome. SpeakToEnd, Rms and
 * Seconds turn a fresh voice's captured audio into numbers the tests compare.
 */
#include "voice_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/member_lookup.h"
#include "voice_factory.h"

namespace voice_test {

void SynthesisRecord::Add(std::int32_t stream, std::span<const std::int16_t> samples) {
  std::lock_guard lock(mutex_);
  // A new run starts only when the stream number changes, so consecutive chunks of one stream
  // merge; if stream 1 resumes after stream 2 it gets a second run, and StreamOrder reports 1, 2,
  // 1.
  if (streams_.empty() || streams_.back().first != stream) {
    streams_.push_back({stream, {}});
  }
  streams_.back().second.insert(streams_.back().second.end(), samples.begin(), samples.end());
}

Samples SynthesisRecord::Of(std::int32_t stream) const {
  std::lock_guard lock(mutex_);
  Samples samples;
  // Every run with this number is appended in order, so a stream split by another comes back
  // joined.
  for (const auto& [number, part] : streams_) {
    if (number == stream) {
      samples.insert(samples.end(), part.begin(), part.end());
    }
  }
  return samples;
}

Samples SynthesisRecord::All() const {
  std::lock_guard lock(mutex_);
  Samples samples;
  for (const auto& entry : streams_) {
    samples.insert(samples.end(), entry.second.begin(), entry.second.end());
  }
  return samples;
}

std::vector<std::int32_t> SynthesisRecord::StreamOrder() const {
  std::lock_guard lock(mutex_);
  std::vector<std::int32_t> order;
  for (const auto& entry : streams_) {
    order.push_back(entry.first);
  }
  return order;
}

CapturedVoice::CapturedVoice(Pace pace)
    : sink(std::make_shared<CaptureSink>(pace)), synthesized(std::make_shared<SynthesisRecord>()) {
  // The class is served only while this voice is created, so no test leaves
  // a registration behind.
  VoiceOptions options = DefaultVoiceOptions();
  options.sink = sink;
  // The lambda captures the shared pointer by value, so the record stays alive as long as the tap
  // does.
  options.synthesis_tap = [record = synthesized](std::int32_t stream,
                                                 std::span<const std::int16_t> samples) {
    record->Add(stream, samples);
  };
  EXPECT_TRUE(RegisterSpeechVoiceClass(std::move(options)));
  created = voice.Create();
  // Revoked right after Create whether or not it succeeded, which is why the check on created
  // comes afterwards.
  RevokeSpeechVoiceClass();
  EXPECT_TRUE(created);
}

Samples SpeakToEnd(const std::string& text, int volume, int rate) {
  CapturedVoice captured;
  EXPECT_TRUE(captured.voice.SetVolume(volume));
  EXPECT_TRUE(captured.voice.SetRate(rate));
  EXPECT_GT(captured.voice.Speak(text, 0), 0);
  return captured.sink->Speech();
}

double Rms(const Samples& samples) {
  if (samples.empty()) {
    return 0;
  }
  double sum = 0;
  for (const std::int16_t sample : samples) {
    sum += static_cast<double>(sample) * sample;
  }
  // Root mean square: samples 3 and -4 give sqrt((9 + 16) / 2), about 3.54; an empty buffer gives
  // 0 above instead of dividing by zero.
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Seconds(std::size_t sample_count) {
  return static_cast<double>(sample_count) / kSampleRate;
}

DispatchPtr CreateVoice(std::shared_ptr<AudioSink> sink) {
  VoiceOptions options = DefaultVoiceOptions();
  options.sink = std::move(sink);
  IDispatch* dispatch = nullptr;
  EXPECT_EQ(CreateSpeechVoice(options, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  return DispatchPtr(dispatch);
}

HRESULT CallByName(IDispatch* dispatch, const std::u16string& name, INVOKEKIND kind,
                   std::vector<VARIANT> arguments, VARIANT* result) {
  std::u16string writable = name;
  DispatchMember member{};
  HRESULT hr = FindMember(dispatch, LOCALE_USER_DEFAULT, writable, kind, member);
  // Passing more arguments than the member declares is refused before Invoke, with the same code
  // as an unknown member.
  if (SUCCEEDED(hr) && member.parameter_count < arguments.size()) {
    hr = DISP_E_MEMBERNOTFOUND;
  }
  if (SUCCEEDED(hr)) {
    // IDispatch takes positional arguments last to first: {text, flags} goes out as {flags, text}.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (kind == INVOKE_PROPERTYPUT) {
      // A property write must name its single value DISPID_PROPERTYPUT, or Invoke treats it as
      // positional.
      parameters.rgdispidNamedArgs = &put;
      parameters.cNamedArgs = 1;
    }
    hr = dispatch->Invoke(member.id, IID_NULL, LOCALE_USER_DEFAULT, static_cast<WORD>(kind),
                          &parameters, result, nullptr, nullptr);
  }
  for (VARIANT& argument : arguments) {
    VariantClear(&argument);
  }
  return hr;
}

}  // namespace voice_test
