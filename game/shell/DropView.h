#pragma once
// The base of every view whose content the player drags. The dragged node
// never moves itself: onDropBegin puts a floating image of it on EffectLayer
// under the finger ("drop_view": while it exists EffectLayer swallows every
// new touch, so one drag runs at a time), onDropMove follows the finger and
// onDropEnd either drops the image at once (placed) or flies it back to the
// node in 0.3 s, after which the node shows again.
//
// The class has no touch handlers of its own: a subclass sets the drop node
// and calls the three steps from its handlers. cancelDrop ends a drag at once
// with nothing placed, for a screen that stops taking drops mid-drag.
//
// The drop node, the image and the streak are held weakly: a screen switch
// clears EffectLayer and may free the dragged node under a running drag.
#include <string>

#include "kvt/base/Ref.h"
#include "kvt/render/MotionStreak.h"
#include "kvt/render/Sprite.h"
#include "shell/BaseView.h"

class DropView : public BaseView {
 public:
  static constexpr const char* kDropViewName = "drop_view";
  static constexpr int kDropViewZ = 100;
  static constexpr float kPopSeconds = 0.5f;
  static constexpr float kBackSeconds = 0.3f;
  static constexpr uint8_t kBackOpacity = 100;

  static DropView* create() { return createView<DropView>(); }

  virtual kvt::Node* getDropNode() const { return _dropNode.get(); }
  virtual void setDropNode(kvt::Node* node) { _dropNode.reset(node); }
  virtual kvt::Sprite* getDropingView() const { return _dropingView.get(); }
  virtual void setDropingView(kvt::Sprite* view) { _dropingView.reset(view); }

  // Starts a drag of the drop node: the image of `file` (a copy of the node
  // when empty), held near its lower right, popping from 80 % to scaleMul of
  // the fitted size while it swings 30 degrees back to `angle`. The node
  // stays visible only when `keepVisible`; `streak` trails a white streak.
  void onDropBegin(kvt::Touch* touch, const std::string& file, bool keepVisible, float angle, float scaleMul,
                   bool streak);
  void onDropMove(kvt::Touch* touch);
  // placed: the image goes at once; else it flies back to the node (or off
  // the screen to the left when the node is transparent) and the node shows
  // again on its arrival.
  void onDropEnd(kvt::Touch* touch, bool placed);
  // Ends a drag in progress or a flight back at once: the image goes and the
  // node (and its shadow) show again. Nothing happens when no drag runs.
  void cancelDrop();
  // A drag or its flight back is under way.
  bool isDropping() const { return getDropingView() != nullptr; }

 protected:
  DropView() = default;
  friend class BaseView;

 private:
  void removeStreak();
  static void showAgain(kvt::Node* node);

  kvt::WeakRef<kvt::MotionStreak> _streak;
  kvt::WeakRef<kvt::Node> _dropNode;
  kvt::WeakRef<kvt::Sprite> _dropingView;
};
