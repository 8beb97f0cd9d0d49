#pragma once
// Frame animation: shows a list of frames (image paths or frame names) one
// after another, each for the same delay.
//
// The engine's action layer does not know how a node shows a frame, so the
// frame is applied through a pair of functions: one that shows a frame on a
// node and one that reads the frame a node shows now (used to restore it).
// Each Animate can be given its own pair; otherwise it uses the process-wide
// pair set by setFrameAccess(), which the sprite module installs. Until then
// the default pair does nothing and reads "".
#include <functional>
#include <string>
#include <vector>

#include "kvt/action/Action.h"

namespace kvt {

struct Animation {
  std::vector<std::string> frames;
  double delayPerFrame = 0.1;  // seconds each frame is shown
  unsigned loops = 1;          // passes over the frames within one Animate (0 counts as 1)
  // Put the node's frame from before the animation back when the Animate ends
  // or is stopped (inside a Repeat: after every pass).
  bool restoreOriginalFrame = false;

  double getDuration() const { return static_cast<double>(frames.size()) * delayPerFrame * (loops ? loops : 1); }
};

class Animate : public ActionInterval {
 public:
  using FrameSetter = std::function<void(Node*, const std::string& frame)>;
  using FrameGetter = std::function<std::string(const Node*)>;

  // Empty functions mean "use the process-wide pair".
  static Animate* create(const Animation& animation, FrameSetter setter = {}, FrameGetter getter = {});
  static void setFrameAccess(FrameSetter setter, FrameGetter getter);

  Animate* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  const Animation& getAnimation() const { return _animation; }

 private:
  Animate(const Animation& a, FrameSetter s, FrameGetter g);
  void show(const std::string& frame);

  Animation _animation;
  FrameSetter _setter;
  FrameGetter _getter;
  std::string _original;
  bool _haveOriginal = false;
  long _shown = -1;  // index of the frame last shown in this run
};

}  // namespace kvt
