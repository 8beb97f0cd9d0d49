#pragma once
// Runs every node's actions once per frame.
//
// Order: targets in the order their first current action was added, and a
// target's actions in the order they were run. An action added while the
// manager is updating starts on the next frame. The manager retains each
// target that has actions and each action it runs.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kvt {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  // Removes every action of every target (tests, shutdown).
  void removeAllActions();

  void update(double dt);

 private:
  struct Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // null slots are removed ones awaiting compaction
    std::vector<bool> fresh;       // added during the current update
    bool paused = false;
  };
  Entry* find(const Node* target) const;
  void removeAt(Entry* e, size_t index);
  void compact();

  std::vector<Entry*> _entries;
  std::unordered_map<const Node*, Entry*> _byTarget;
  bool _updating = false;
  bool _holes = false;       // some slot was emptied since the last compaction
  bool _freshAdded = false;  // some action was added while updating
};

}  // namespace kvt
