/*
 * Runs timers grouped by target. _entries owns the groups, and _byTarget is an index into them.
 * While an update runs, unscheduling only marks timers as removed, and compact frees them once the
 * loop is over, so callbacks may schedule and unschedule without pulling memory from under the
 * loop.
 */
#include "kvt/time/Scheduler.h"

#include <algorithm>

#include "kvt/action/Action.h"  // kTimeEpsilon
#include "kvt/scene/Node.h"     // kRepeatForever

namespace kvt {

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Entry* Scheduler::find(const void* target) const {
  auto it = _byTarget.find(target);
  return it == _byTarget.end() ? nullptr : it->second;
}

void Scheduler::schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (!cb || !target) return;
  // A key is unique within its target, so scheduling it again replaces the old timer.
  unschedule(key, target);
  Entry* e = find(target);
  if (!e) {
    e = new Entry();
    e->target = target;
    // Counts only for a new entry; a target that already has one keeps its state.
    e->paused = paused;
    _entries.push_back(e);
    _byTarget[target] = e;
  }
  auto* t = new Timer();
  t->key = key;
  t->callback = std::move(cb);
  t->interval = std::max(0.0f, interval);
  t->delay = std::max(0.0f, delay);
  t->repeat = repeat;
  // The update loop rereads the sizes and would reach a timer added by a callback in the same
  // frame, charging it a dt from before it existed.
  t->fresh = _updating;
  e->timers.push_back(t);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  Entry* e = find(target);
  if (!e) return;
  for (Timer* t : e->timers) {
    if (!t->removed && t->key == key) {
      t->removed = true;
      break;
    }
  }
  if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  Entry* e = find(target);
  if (!e) return;
  for (Timer* t : e->timers) t->removed = true;
  if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
  for (Entry* e : _entries)
    for (Timer* t : e->timers) t->removed = true;
  if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  Entry* e = find(target);
  if (!e) return false;
  return std::any_of(e->timers.begin(), e->timers.end(), [&](Timer* t) { return !t->removed && t->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
  if (Entry* e = find(target)) e->paused = true;
}
void Scheduler::resumeTarget(const void* target) {
  if (Entry* e = find(target)) e->paused = false;
}
bool Scheduler::isTargetPaused(const void* target) const {
  Entry* e = find(target);
  return e && e->paused;
}

// Must not run inside the update loop, which still holds pointers to the entries and timers freed
// here.
void Scheduler::compact() {
  std::vector<Entry*> kept;
  for (Entry* e : _entries) {
    auto& ts = e->timers;
    std::vector<Timer*> live;
    for (Timer* t : ts) {
      if (t->removed) delete t;
      else live.push_back(t);
    }
    ts.swap(live);
    if (ts.empty()) {
      _byTarget.erase(e->target);
      delete e;
    } else {
      kept.push_back(e);
    }
  }
  _entries.swap(kept);
}

void Scheduler::update(double dt) {
  if (_updating) return;
  _updating = true;
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry* e = _entries[i];
    if (e->paused) continue;
    for (size_t j = 0; j < e->timers.size(); ++j) {
      Timer* t = e->timers[j];
      if (t->removed || t->fresh) continue;
      t->elapsed += dt;
      // Catches up after a long frame: interval 0.1 with a dt of 0.25 fires twice and leaves 0.05
      // for the next.
      for (;;) {
        const double due = t->fired == 0 && t->delay > 0 ? t->delay : t->interval;
        // The epsilon lets a timer fire when summed steps fall just short of the due time; the max
        // below then stops the remainder going negative.
        if (t->elapsed < due - kTimeEpsilon) break;
        // An every-frame timer is handed the time since it last fired (the
        // frame's dt), not its zero interval.
        const double passed = due > 0 ? due : t->elapsed;
        t->elapsed = due > 0 ? std::max(0.0, t->elapsed - due) : 0.0;
        ++t->fired;
        // The first call is not a repeat, so repeat 2 fires three times.
        const bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        // Marked before the call, so the last callback can schedule its own key again without
        // losing the new timer.
        if (last) t->removed = true;
        Callback cb = t->callback;  // the callback may unschedule itself
        cb(static_cast<float>(passed));
        if (t->removed || e->paused || due <= 0) break;  // interval 0: once per frame
      }
      if (e->paused) break;
    }
  }
  for (Entry* e : _entries)
    for (Timer* t : e->timers) t->fresh = false;
  _updating = false;
  compact();
}

}  // namespace kvt
