#pragma once
// At most one select frame at a time: a full frame (move, turn, scale,
// delete) or a turn-only frame, laid over a node as its child. Adding a frame
// removes the one there was; the screen switch removes any frame; a frame
// clears the manager's handles as it leaves the scene.
//
// The handles are weak: the frames belong to the nodes they sit on.
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}
class SelectOperateView;
class SelectOperateNoMoveView;

class SelectOperateManager {
 public:
  static SelectOperateManager* getInstance();
  virtual ~SelectOperateManager() = default;

  // The frame sits at the centre of the node's content, scaled so the handle
  // picture frames the node with this much to spare.
  static constexpr float kFrameMargin = 10;

  // The box corners are in the node's parent's space.
  void addSelectOperate(kvt::Node* node, const kvt::Vec2& leftBottom, const kvt::Vec2& rightTop);
  void addSelectOperateNoMove(kvt::Node* node);
  // Removes each open frame from its parent; nothing when none is open.
  void removeSelectOperate();
  void clearSelectOperate();

  SelectOperateView* getSelectOperate() const;
  SelectOperateNoMoveView* getSelectOperateNoMove() const;

 private:
  SelectOperateManager() = default;
  void place(kvt::Node* node, kvt::Node* frame);

  kvt::WeakRef<kvt::Node> _full;    // a SelectOperateView
  kvt::WeakRef<kvt::Node> _noMove;  // a SelectOperateNoMoveView
};
