#pragma once
// Loads the game's scene files (format "kvt-scene/1", described in
// assets/README.md) into node trees and timelines. Files are found through
// FileUtils. A missing or malformed file yields null and one log line naming
// the file and what is wrong; so does a load that would build more than
// 10000 nodes, nested files included. A number outside its sane range (a
// position beyond 100000 pixels, a scale beyond 1000, a font size beyond
// 1024...) is brought into it with a log line naming the file, the node and
// the key, and the load goes on.
#include <string>

namespace kvt {

class Node;
class Timeline;

class SceneReader {
 public:
  // The file's node tree (autoreleased), or null.
  static Node* createNode(const std::string& file);
  // The file's timeline (autoreleased, not started), or null when the file
  // is bad or has no timeline.
  static Timeline* createTimeline(const std::string& file);
  // From text, for tests and tools; `source` names it in log lines.
  static Node* createNodeFromString(const std::string& json, const std::string& source);
  static Timeline* createTimelineFromString(const std::string& json, const std::string& source);
};

}  // namespace kvt
