#pragma once
// Loads a scene file into a node tree, scales it against a design size by a
// SCALETYPE rule and places it on the window by an ALIGNTYPE rule. Values not
// listed act as ALIGN_NONE and SCALE_NONE.
//
// A file that cannot be loaded is logged with its name and gives an empty
// node, placed and scaled like a loaded one: a view built on it finds none of
// its children, and views look children up with that in mind.
#include <string>

namespace kvt {
class Node;
class Timeline;
}  // namespace kvt

// W, H: the window; sw, sh: the design size times the node's X, Y scale.
enum ALIGNTYPE {
  ALIGN_NONE = 1,           // (0, 0), anchor kept
  ALIGN_CENTER = 2,         // anchor (0.5, 0.5) at (W / 2, H / 2)
  ALIGN_LEFT_BOTTOM = 3,    // (0, 0)
  ALIGN_LEFT_TOP = 4,       // (0, H - sh)
  ALIGN_LEFT_CENTER = 5,    // (0, (H - sh) / 2)
  ALIGN_CENTER_TOP = 6,     // ((W - sw) / 2, H - sh)
  ALIGN_RIGHT_BOTTOM = 7,   // anchor (1, 0) at (W, 0)
  ALIGN_RIGHT_TOP = 8,      // (W - sw, H - sh)
  ALIGN_RIGHT_CENTER = 9,   // (W - sw, (H - sh) / 2)
  ALIGN_CENTER_BOTTOM = 10, // anchor (0.5, 0) at (W / 2, 0)
};

enum SCALETYPE {
  SCALE_NONE = 1,    // the file's own scale
  SCALE_BIG = 2,     // uniform getScreenBigScale(w, h)
  SCALE_SMALL = 3,   // uniform getScreenSmallScale(w, h)
  SCALE_FULL = 4,    // getScreenFullScaleX(w), getScreenFullScaleY(h)
  SCALE_FULL_X = 5,  // uniform getScreenFullScaleX(w)
  SCALE_FULL_Y = 6,  // uniform getScreenFullScaleY(h)
};

class ReaderManager {
 public:
  // Timelines started here carry this action tag, so views can find and stop
  // them.
  static constexpr int kTimelineTag = 1101;

  static kvt::Node* getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h);
  // The same node, running the file's timeline from frame 0 (looping when
  // `loop`, else stopping on the last frame).
  static kvt::Node* getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool loop,
                                            float w, float h);
  // The file's timeline, told to play from frame 0; the caller runs it on a
  // node loaded from the same file. Null when the file has none.
  static kvt::Timeline* getActionFromStudio(const std::string& file, bool loop);

  // Scaling and placing alone, for a node already built.
  static void applyScale(kvt::Node* node, SCALETYPE scale, float w, float h);
  static void applyAlign(kvt::Node* node, ALIGNTYPE align, float w, float h);
};
