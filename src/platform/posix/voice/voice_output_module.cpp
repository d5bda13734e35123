// The voice output module's entry point; everything else in it is hidden.
#include "voice_output.h"

extern "C" __attribute__((visibility("default"))) const VoiceOutput* QingliVoiceOutput() {
  static const VoiceOutput output{&synthesizer::Load, &synthesizer::Synthesize, &MakeDeviceSink};
  return &output;
}
