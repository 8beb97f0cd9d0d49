#pragma once
// The base of every view whose content the player drags. The dragged thing
// never moves itself: a floating copy of it on EffectLayer follows the finger.
//
// Least version: the drop node (the node being dragged from, set by the
// subclass) and the dropping view (the floating image) with their accessors;
// the drag itself (onDropBegin, onDropMove, onDropEnd) comes with the counter
// dishes. Both are held weakly.
#include "kvt/base/Ref.h"
#include "kvt/render/Sprite.h"
#include "shell/BaseView.h"

class DropView : public BaseView {
 public:
  static DropView* create() { return createView<DropView>(); }

  virtual kvt::Node* getDropNode() const { return _dropNode.get(); }
  virtual void setDropNode(kvt::Node* node) { _dropNode.reset(node); }
  virtual kvt::Sprite* getDropingView() const { return _dropingView.get(); }
  virtual void setDropingView(kvt::Sprite* view) { _dropingView.reset(view); }

 protected:
  DropView() = default;
  friend class BaseView;

 private:
  kvt::WeakRef<kvt::Node> _dropNode;
  kvt::WeakRef<kvt::Sprite> _dropingView;
};
