#pragma once
// Reads XML property lists (the <plist> format) into string dictionaries.
//
// The top level is an <array> of <dict>s (one dictionary each; items that are
// not dicts are skipped) or a single <dict> (a list of one). Inside a dict,
// scalar values become text:
//   <string>   its text exactly, whitespace kept ("" for <string/>)
//   <integer>, <real>, <date>, <data>   their text, trimmed
//   <true/>, <false/>   "1" and "0" (so atoi and == "1" both work)
// A nested <dict> or <array> value is skipped: its key is absent. A key
// without a value, or a value without a key, is skipped too. A repeated key
// keeps its last value.
//
// A missing file, bad XML or an unexpected top level gives an empty result
// and one log line naming the file and the problem. Skipped entries are
// reported in one line per file.
#include <map>
#include <string>
#include <vector>

namespace kvt {

class PropertyList {
 public:
  using Dictionary = std::map<std::string, std::string>;

  // Reads `name` through FileUtils, so the search paths apply.
  static std::vector<Dictionary> read(const std::string& name);
  // Parses a document held in memory; `source` names it in log lines.
  static std::vector<Dictionary> parse(const std::string& xml, const std::string& source = "(string)");

  // The top-level <dict> of a file (a particle system's settings). A file
  // whose top level is an array gives an empty dictionary and a log line.
  static Dictionary readDictionary(const std::string& name);
  static Dictionary parseDictionary(const std::string& xml, const std::string& source = "(string)");
};

}  // namespace kvt
