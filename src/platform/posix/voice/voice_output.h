// The voice's output side, espeak-ng synthesis and the sound card through
// SDL, is a module of its own that the voice loads on its own thread: the
// two libraries and the thirty-odd they bring would otherwise be loaded
// before the window could open, and cost a third of its start-up.
#pragma once

#include <memory>
#include <string>

#include "audio_sink.h"
#include "synthesizer.h"

// What the module hands out. Within this program synthesizer::Load and
// synthesizer::Synthesize, and the device sink's Start, load it on first use
// and reach it through this table.
struct VoiceOutput {
  int (*load)(const std::string& data_path);
  bool (*synthesize)(const std::string& text, synthesizer::Voice voice,
                     const synthesizer::SampleConsumer& consumer);
  std::shared_ptr<AudioSink> (*make_device_sink)();
};

// The module's one exported function.
extern "C" const VoiceOutput* QingliVoiceOutput();
