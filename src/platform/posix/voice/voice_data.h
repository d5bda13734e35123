// Where the voice's espeak-ng data is and whether it can be used, found out
// without loading espeak-ng: creating a voice does only this much on the
// caller's thread.
#pragma once

#include <string>

// The data directory espeak-ng uses by default: the espeak-ng-data folder
// in, or else the folder itself, that ESPEAK_DATA_PATH names; an
// espeak-ng-data folder in the home directory; or the one espeak-ng was
// installed with.
std::string DefaultDataPath();

// Whether data_path is an espeak-ng data directory holding the phoneme
// tables, the Mandarin pinyin voice, the English voice and their
// dictionaries, judged from the files'
// presence and headers. Returns the sample rate the data synthesises at, or
// 0 when it is missing or not espeak-ng's.
int CheckMandarinData(const std::string& data_path);
