/*
 * Plays keyframe tracks on a node tree: each track names a node by a slash-separated path and
 * drives one property of it. Time is kept in seconds and turned into a fractional frame just
 * before apply(), which poses the nodes under _target. The goto methods pose at once if a target
 * is set; otherwise the chosen time waits for startWithTarget().
 */
#include "kvt/ui/Timeline.h"

#include <algorithm>
#include <cmath>

#include "kvt/scene/Node.h"
#include "kvt/ui/SceneNodes.h"

namespace kvt {

Timeline* Timeline::create(double fps, int frames, std::vector<TimelineTrack> tracks) {
  auto* t = new Timeline();
  // Zero, negative or NaN rates become 60, so the divisions by _fps elsewhere have a positive
  // divisor.
  t->_fps = fps > 0 ? fps : 60;
  t->_frames = std::max(0, frames);
  t->_tracks = std::move(tracks);
  // Split once: apply() runs every frame and walks the names as they are.
  t->_paths.reserve(t->_tracks.size());
  for (const TimelineTrack& track : t->_tracks) {
    std::vector<std::string>& parts = t->_paths.emplace_back();
    size_t from = 0;
    while (from <= track.node.size()) {
      // Without a further slash the end of the string is used, and from then passes size() and
      // ends the loop. Empty parts are dropped: "a//b" gives a, b, and an empty name gives no
      // parts, which means the target itself.
      const size_t slash = std::min(track.node.find('/', from), track.node.size());
      if (slash > from) parts.push_back(track.node.substr(from, slash - from));
      from = slash + 1;
    }
  }
  t->autorelease();
  return t;
}

Timeline* Timeline::clone() const {
  Timeline* t = create(_fps, _frames, _tracks);
  t->_loop = _loop;
  t->setTag(getTag());
  return t;
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
  _loop = loop;
  _playing = true;
  _done = false;
  _time = std::clamp(frame, 0, _frames) / _fps;
  if (_target) apply(_time * _fps);
}

void Timeline::gotoFrameAndPause(int frame) {
  _playing = false;
  _time = std::clamp(frame, 0, _frames) / _fps;
  if (_target) apply(_time * _fps);
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(_time * _fps + kTimeEpsilon)); }

void Timeline::startWithTarget(Node* target) {
  // Restored after the base call, so a frame chosen before the start is kept.
  const double t = _time;
  Action::startWithTarget(target);
  _time = t;
  _done = false;
  apply(_time * _fps);
}

double Timeline::step(double dt) {
  if (_done || !_playing) return 0;
  _time += dt;
  const double length = _frames / _fps;
  if (_loop) {
    if (length <= 0) return 0;
    // Wrap past the last frame back to frame 0, in one step whatever the
    // length: a length near the epsilon would take a loop for ever.
    if (_time >= length - kTimeEpsilon) {
      _time = std::fmod(_time, length);
      if (_time >= length - kTimeEpsilon) _time = 0;
    }
    apply(_time * _fps);
    return 0;
  }
  if (_time >= length - kTimeEpsilon) {
    // Time beyond the end is returned: 30 frames at 60 fps last 0.5 s, so reaching 0.53 returns
    // 0.03.
    const double left = std::max(0.0, _time - length);
    _time = length;
    apply(_frames);
    _done = true;
    return left;
  }
  apply(_time * _fps);
  return 0;
}

void Timeline::apply(double frame) {
  if (!_target) return;
  for (size_t t = 0; t < _tracks.size(); ++t) {
    const TimelineTrack& track = _tracks[t];
    if (track.keys.empty()) continue;
    Node* n = _target;
    for (const std::string& part : _paths[t])
      if (!(n = n->getChildByName(part))) break;
    if (!n) continue;
    // The last key at or before the frame, and the one after it.
    size_t i = 0;
    while (i + 1 < track.keys.size() && track.keys[i + 1].frame <= frame + kTimeEpsilon) ++i;
    const TimelineKey& a = track.keys[i];
    // False before the first key and after the last, where that key's values hold. With keys at 10
    // and 20, frame 15 gives u = 0.5.
    const bool between = i + 1 < track.keys.size() && frame > a.frame;
    const TimelineKey& b = between ? track.keys[i + 1] : a;
    const double span = b.frame - a.frame;
    const float u = between && span > 0 ? static_cast<float>((frame - a.frame) / span) : 0.0f;
    auto num = [&](size_t k) {
      const float va = k < a.numbers.size() ? a.numbers[k] : 0;
      // A number missing from the later key keeps the earlier key's value.
      const float vb = k < b.numbers.size() ? b.numbers[k] : va;
      return va + (vb - va) * u;
    };
    using P = TimelineTrack::Property;
    switch (track.property) {
      case P::Position: n->setPosition(num(0), num(1)); break;
      case P::Scale: n->setScale(num(0), num(1)); break;
      case P::Rotation: n->setRotation(num(0)); break;
      // Clamped before narrowing, since 300 would otherwise wrap to 44.
      case P::Opacity: n->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(num(0)), 0L, 255L))); break;
      case P::Visible: n->setVisible(a.flag); break;
      case P::FrameImage: setNodeFrameImage(n, a.text); break;
    }
  }
}

}  // namespace kvt
