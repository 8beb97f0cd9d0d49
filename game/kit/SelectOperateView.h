#pragma once
// The full select frame: the turn-only frame's turning and scaling, plus
// moving and deleting. A touch that begins on the node drags it (its position
// follows the finger in its parent's space); once the node leaves the allowed
// box (open: a point on an edge is out) it is hidden for the rest of the
// touch, and on release a hidden node is removed from its parent, frame and
// all. A tap on a visible node closes the frame.
#include "kit/SelectOperateNoMoveView.h"

class SelectOperateView : public SelectOperateNoMoveView {
 public:
  static SelectOperateView* create() { return createView<SelectOperateView>(); }

  virtual const kvt::Vec2& getLeftBottom() const { return _leftBottom; }
  virtual void setLeftBottom(const kvt::Vec2& p) { _leftBottom = p; }
  virtual const kvt::Vec2& getRightTop() const { return _rightTop; }
  virtual void setRightTop(const kvt::Vec2& p) { _rightTop = p; }

  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  SelectOperateView() = default;
  friend class BaseView;
  const char* flagImage() const override { return "selectflag.png"; }

 private:
  kvt::Vec2 _leftBottom;
  kvt::Vec2 _rightTop;
};
