#pragma once
// The hands that show the player where to tap, what to drag and where to
// draw. Every hand is a child of EffectLayer at z 101, scaled by the fit
// scale getScreenSmallScale(680, 1210), and found again by name:
//   "click_head"     the tapping hand (two frames), anchor (0.25, 0.7)
//   "move_head"      the sliding hand, anchor (0, 1)
//   "circle_head"    the circling hand, anchor (0, 1)
//   "tishiquan_head" the three guides, told apart by the target's tag
// A hand lives until it is removed by name or a screen switch clears
// EffectLayer. Removal by name walks EffectLayer's children from the first.
//
// Points on a target are taken in the target's parent's space and converted
// to world space. A null target, or an empty point list, adds nothing (one
// log line) and leaves the hands as they were.
#include <vector>

#include "kvt/base/Geometry.h"

namespace kvt {
class Node;
}  // namespace kvt

// Where on the target a hand goes.
//                 tapping hand              guide hand
//   1             the node's position       the node's position
//   4             bottom-left corner        centre
//   6             middle of the right edge  centre
//   8             centre                    centre
//   any other     the node's position       centre
// The tapping hand's corners follow the node's scale; the guide's centre is
// the unscaled content box's.
enum HEADPOSITION : int {
  HEAD_POSITION = 1,
  HEAD_LEFT_BOTTOM = 4,
  HEAD_RIGHT_CENTER = 6,
  HEAD_CENTER = 8,
};

class HeadManager {
 public:
  static HeadManager* getInstance();
  virtual ~HeadManager() = default;

  // One tapping hand: the old one, every sliding hand and every guide go
  // first.
  void addClickHead(kvt::Node* node, HEADPOSITION pos);
  void removeClickHead();

  // A sliding hand from `from` to `to` (world points), an exponential-out
  // move over 3 s, again and again. Earlier sliding hands stay.
  void addMoveHead(const kvt::Vec2& from, const kvt::Vec2& to);
  // From node's world position to node2's.
  void addMoveHead(kvt::Node* node, kvt::Node* node2);
  void addMoveHead(kvt::Node* node, const kvt::Vec2& to);
  // Replaces every sliding hand with one that walks the path of world
  // points, 0.3 s a point, and starts again from the first.
  void addMoveHead(const std::vector<kvt::Vec2>& points);
  // Every sliding hand; their animations run on while hidden.
  void setMoveHeadVisible(bool visible);
  void removeMoveHead();

  // A hand going round the node's box through eight points, 0.1 s each.
  void addCircleHead(kvt::Node* node);
  void removeCircleHead();

  // The guide hand, rising 50 points to the target point every 0.8 s.
  void addGuideHead(kvt::Node* node, HEADPOSITION pos);
  // A turning guide at the node's world position.
  void addXuanZhuanGuideHead(kvt::Node* node);
  // The particle guide "head_quan.plist", scaled by the fit scale x `scale`.
  void addParticleGuideHead(kvt::Node* node, float scale);
  // The first guide of the node's tag.
  void removeGuideHead(kvt::Node* node);
  // Every guide.
  void removeGuideHead();

 private:
  HeadManager() = default;
};
