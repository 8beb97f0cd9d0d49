/*
 * Turns progress into frame names and hands them to a setter, which does the actual drawing
 * change. The setter and getter given to an instance win over the shared pair from
 * setFrameAccess(). The original frame is read at start and put back by stop(), whether the run
 * finished or was cut short.
 */
#include "kvt/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "Autoreleased.h"
#include "kvt/base/Log.h"

namespace kvt {

namespace {
struct FrameAccess {
  Animate::FrameSetter setter;
  Animate::FrameGetter getter;
};
FrameAccess& frameAccess() {
  static FrameAccess access;
  return access;
}
}  // namespace

void Animate::setFrameAccess(FrameSetter setter, FrameGetter getter) {
  frameAccess() = FrameAccess{std::move(setter), std::move(getter)};
}

Animate::Animate(const Animation& a, FrameSetter s, FrameGetter g)
    : ActionInterval(a.getDuration()), _animation(a), _setter(std::move(s)), _getter(std::move(g)) {}

Animate* Animate::create(const Animation& animation, FrameSetter setter, FrameGetter getter) {
  if (animation.frames.empty()) log("Animate: the animation has no frames; nothing will show");
  if (animation.delayPerFrame < 0) log("Animate: negative frame delay %g; the animation takes no time",
                                       animation.delayPerFrame);
  return detail::autoreleased(new Animate(animation, std::move(setter), std::move(getter)));
}

Animate* Animate::clone() const { return create(_animation, _setter, _getter); }

void Animate::show(const std::string& frame) {
  const FrameSetter& set = _setter ? _setter : frameAccess().setter;
  if (set && _target) set(_target, frame);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No frame has index -1, so the first update always shows one.
  _shown = -1;
  _haveOriginal = false;
  if (target && _animation.restoreOriginalFrame) {
    const FrameGetter& get = _getter ? _getter : frameAccess().getter;
    if (get) {
      _original = get(target);
      _haveOriginal = true;
    }
  }
}

void Animate::stop() {
  if (_target && _haveOriginal) {
    // Restoring comes before the base stop(), which clears the target show() needs. Dropping the
    // flag first makes the restore happen once per start.
    _haveOriginal = false;
    show(_original);
  }
  ActionInterval::stop();
}

void Animate::update(float t) {
  const size_t n = _animation.frames.size();
  if (n == 0 || !_target || std::isnan(t)) return;
  const double total = static_cast<double>(n) * std::max(1u, _animation.loops);
  // Frame k covers [k, k+1) / total of the run; t = 1 shows the last frame.
  // t is a float: the slack lets a frame that falls due on a frame boundary
  // (0.3 s = 18 frames of 1/60 s) show in that frame, not the next.
  constexpr double kSlack = 1e-4;
  // With 3 frames and 2 loops, total is 6: t = 0.7 gives k = 4 and index 1, while t = 1 is clamped
  // to k = 5, index 2.
  const double k = std::clamp(std::floor(static_cast<double>(t) * total + kSlack), 0.0, total - 1);
  const long index = static_cast<long>(std::fmod(k, static_cast<double>(n)));
  // The setter is called only when the frame changes, not on every update.
  if (index == _shown) return;
  _shown = index;
  show(_animation.frames[static_cast<size_t>(index)]);
}

}  // namespace kvt
