#pragma once
// Per-target timers, run once per frame. Targets run in the order their first
// current timer was scheduled; a target's timers in scheduling order. A timer
// scheduled while the scheduler runs starts counting on the next frame. When a
// frame is longer than a timer's interval, the timer fires as often as it fell
// due, carrying the remainder.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvt {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // `repeat + 1` firings (kRepeatForever: endless). Replaces a timer of the
  // same target and key.
  void schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  void update(double dt);

 private:
  struct Timer {
    std::string key;
    Callback callback;
    double interval = 0, delay = 0, elapsed = 0;
    unsigned repeat = 0, fired = 0;
    bool fresh = false, removed = false;
  };
  struct Entry {
    const void* target = nullptr;
    std::vector<Timer*> timers;
    bool paused = false;
  };
  Entry* find(const void* target) const;
  void compact();

  std::vector<Entry*> _entries;
  std::unordered_map<const void*, Entry*> _byTarget;
  bool _updating = false;
};

}  // namespace kvt
