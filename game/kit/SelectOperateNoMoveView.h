#pragma once
// The turn-only select frame: a handle picture laid over a node (it is the
// node's child) that turns and scales the node while the player drags around
// it. A tap (a touch that ends within 30 units of where it began, in x and y)
// closes it. It claims every touch that reaches it, with no hit test.
//
// A gesture scales the node by how much farther from the node's position the
// finger is than where it began (the larger of the two axis ratios, kept
// within 0.5 .. 2.0; an axis that began less than one unit off the node's
// line is left out, and with both left out the scale stays), and turns it
// from the rotation it had when the gesture began by the clockwise angle the
// finger swept around the node's position.
#include "kvt/base/Geometry.h"
#include "shell/BaseView.h"

class SelectOperateNoMoveView : public BaseView {
 public:
  static SelectOperateNoMoveView* create() { return createView<SelectOperateNoMoveView>(); }

  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 2.0f;
  static constexpr float kTapDistance = 30;
  // Below this start offset an axis's ratio would divide by (nearly) zero.
  static constexpr float kMinAxisOffset = 1;

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onExit() override;

  // The clockwise angle, in [0, 360), of a world point around the node's
  // position, measured in the node's parent's space.
  static float getTouchAngle(kvt::Node* node, const kvt::Vec2& world);
  // The gesture's scale for the node from a world start and current point.
  static float getGestureScale(kvt::Node* node, const kvt::Vec2& startWorld, const kvt::Vec2& world,
                               float startScale);

 protected:
  SelectOperateNoMoveView() = default;
  friend class BaseView;

  // Remembers the start of a gesture on the frame's node.
  void beginGesture(kvt::Touch* touch);
  // Scales, then turns the node for the touch's current place.
  void turnAndScale(kvt::Touch* touch);
  bool isTap(kvt::Touch* touch) const;
  virtual const char* flagImage() const { return "selectflag_nomove.png"; }

  float _startScale = 1;
  kvt::Vec2 _startPoint;
  float _startAngle = 0;
  float _startRotation = 0;
};
