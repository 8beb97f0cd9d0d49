/*
 * Turns a text file into rows of string fields by running one splitter twice, first over the
 * file's text with CR LF and then over each later line with a comma.
 */
#include "shell/CSVManager.h"

#include <new>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"

CSVManager* CSVManager::getInstance() {
  static CSVManager* instance = new (std::nothrow) CSVManager();
  return instance;
}

std::vector<std::string> CSVManager::getCSVString(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter.empty()) {
    // An empty delimiter would match at every position without moving on.
    kvt::log("CSVManager::getCSVString: empty delimiter");
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  size_t p = 0;
  for (size_t at = text.find(delimiter, p); at != std::string::npos; at = text.find(delimiter, p)) {
    pieces.push_back(text.substr(p, at - p));
    p = at + delimiter.size();
  }
  // A text that ends in a delimiter leaves p at text.size(), so "a,," gives "a" and one empty
  // piece.
  if (p < text.size()) pieces.push_back(text.substr(p));
  return pieces;
}

std::vector<std::vector<std::string>> CSVManager::getReadCSV(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  kvt::FileUtils& files = kvt::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(file);
  if (path.empty()) return rows;  // a missing file reads as empty text
  const std::vector<std::string> lines = getCSVString(files.getStringFromFile(path), "\r\n");
  // An empty or header-only file never enters the loop. A blank line gives a row with no fields,
  // so check a row's size before indexing it.
  for (size_t i = 1; i < lines.size(); ++i) rows.push_back(getCSVString(lines[i], ","));
  return rows;
}
