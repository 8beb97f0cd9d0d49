#pragma once
// Reads comma-separated text files into rows of strings, by the game's own
// rules: lines end in CR LF (a file with bare LF is one line), the first line
// is a header and is skipped, fields are split at every comma with no quoting
// and no trimming; empty inner fields are kept, an empty last field is not.
#include <string>
#include <vector>

class CSVManager {
 public:
  static CSVManager* getInstance();
  virtual ~CSVManager() = default;

  // The data rows of `file`, found through the search paths, in file order.
  // A missing or unreadable file gives no rows.
  std::vector<std::vector<std::string>> getReadCSV(const std::string& file);
  // The pieces of `text` between occurrences of `delimiter` (matched as a
  // whole): two delimiters in a row give an empty piece, a delimiter at the
  // very end gives none after it, an empty text gives none. An empty
  // delimiter is a caller's mistake; it is logged and the whole text is one
  // piece.
  static std::vector<std::string> getCSVString(const std::string& text, const std::string& delimiter);

 private:
  CSVManager() = default;
};
