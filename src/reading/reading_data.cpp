/*
 * Opens each piece of the reading data from one folder; any piece that fails to open or load stays
 * empty.
 */
#include "reading_data.h"

#include <fstream>

namespace reading {

ReadingData OpenReadingData(const std::string& folder) {
  ReadingData data;
  data.table = PinyinTable::Open(folder + "/pinyin.table");
  data.model = PolyphoneModel::Open(folder + "/polyphone.model");
  std::ifstream phrases(folder + "/TSPhrases.txt");
  std::ifstream characters(folder + "/TSCharacters.txt");
  std::string error;
  // Without both conversion tables no simplifier is loaded.
  if (phrases && characters) {
    data.simplifier = Simplifier::Load(phrases, characters, error);
  }
  return data;
}

}  // namespace reading
