// What the voice accepts for its volume and its rate, and what it starts
// with: the engine holds to these, and qingli-say checks its options
// against them.
#pragma once

struct VoiceRange {
  int minimum;
  int maximum;
  int initial;
};

inline constexpr VoiceRange kVolumeRange{0, 100, 100};
inline constexpr VoiceRange kRateRange{-10, 10, 0};
