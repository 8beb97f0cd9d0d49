#pragma once
// The animation stored in a scene file: keyed tracks of node properties,
// played as an action on the node the file was loaded into.
#include <string>
#include <vector>

#include "kvt/action/Action.h"
#include "kvt/base/Ref.h"

namespace kvt {

struct TimelineKey {
  int frame = 0;
  std::vector<float> numbers;  // position/scale: 2, rotation/opacity: 1
  bool flag = false;           // visible
  std::string text;            // frame image
};

struct TimelineTrack {
  // Name path from the node the timeline runs on ("" is that node itself,
  // "a/b" the child b of its child a).
  std::string node;
  enum class Property { Position, Scale, Rotation, Opacity, Visible, FrameImage } property = Property::Position;
  std::vector<TimelineKey> keys;  // ascending frames
};

class Timeline : public Action {
 public:
  static Timeline* create(double fps, int frames, std::vector<TimelineTrack> tracks);

  // Restarts at `frame`; a looping timeline never ends, a single pass stops
  // on its last frame.
  void gotoFrameAndPlay(int frame, bool loop);
  void gotoFrameAndPause(int frame);
  bool isLooping() const { return _loop; }
  int getCurrentFrame() const;
  int getDuration() const { return _frames; }
  double getFps() const { return _fps; }
  const std::vector<TimelineTrack>& getTracks() const { return _tracks; }

  void startWithTarget(Node* target) override;
  bool isDone() const override { return _done; }
  double step(double dt) override;
  Timeline* clone() const override;

 private:
  void apply(double frame);

  double _fps = 60;
  int _frames = 0;
  std::vector<TimelineTrack> _tracks;
  std::vector<std::vector<std::string>> _paths;  // each track's node path, split at '/'
  double _time = 0;  // seconds since frame 0
  bool _loop = false, _playing = true, _done = false;
};

}  // namespace kvt
