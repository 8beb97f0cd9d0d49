/*
 * Holds the run's single store of values passed between screens, plus a splitter that drops empty
 * pieces.
 */
#include "shell/DataManager.h"

#include <new>

#include "kvt/base/Log.h"
#include "kvt/render/RenderTexture.h"

DataManager* DataManager::getInstance() {
  static DataManager* instance = new (std::nothrow) DataManager();
  return instance;
}

kvt::RenderTexture* DataManager::getSaveFace() const { return _SaveFace.get(); }

void DataManager::setSaveFace(kvt::RenderTexture* value) { _SaveFace.reset(value); }

std::vector<std::string> DataManager::getStringVector(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter.empty()) {
    // An empty delimiter would match at every position without moving on.
    kvt::log("DataManager::getStringVector: empty delimiter");
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  size_t p = 0;
  for (size_t at = text.find(delimiter, p); at != std::string::npos; at = text.find(delimiter, p)) {
    // Two delimiters in a row, or one at the start, leave at equal to p and add nothing;
    // CSVManager::getCSVString keeps such pieces, so the two are not interchangeable where field
    // positions matter.
    if (at > p) pieces.push_back(text.substr(p, at - p));
    p = at + delimiter.size();
  }
  if (p < text.size()) pieces.push_back(text.substr(p));
  return pieces;
}
