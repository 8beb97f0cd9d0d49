/*
 * Keeps one entry per target node, with its pause flag and its actions, and steps them all from
 * update(). The entry holds a reference on the node and one on each action. Removal only empties a
 * slot; compact() later closes the gaps and drops entries without actions. While _updating is set
 * compaction waits, so indices and entry pointers stay valid when a step adds or removes actions.
 */
#include "kvt/action/ActionManager.h"

#include <algorithm>

#include "kvt/action/Action.h"
#include "kvt/base/Log.h"
#include "kvt/scene/Node.h"

namespace kvt {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = _byTarget.find(target);
  return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  // stop() clears the target, so an action that was removed or has finished can be run again.
  if (action->getTarget() && !action->isStopped()) {
    log("runAction: the action already runs on a node; not started again");
    return;
  }
  Entry* e = find(target);
  if (!e) {
    e = new Entry();
    e->target = target;
    // Only a new entry takes the paused argument; a target that already has actions keeps its
    // current flag.
    e->paused = paused;
    target->retain();
    _entries.push_back(e);
    _byTarget[target] = e;
  }
  action->retain();
  e->actions.push_back(action);
  // An action added during an update is marked fresh, and the running pass skips it. Its first
  // step comes with the next update, with a full dt.
  e->fresh.push_back(_updating);
  if (_updating) _freshAdded = true;
  action->startWithTarget(target);
}

void ActionManager::removeAt(Entry* e, size_t index) {
  Action* a = e->actions[index];
  if (!a) return;
  // The slot is emptied before stop() runs, because stop() may call out to code that removes
  // actions again; that code then finds nothing here.
  e->actions[index] = nullptr;
  _holes = true;
  a->stop();
  a->release();
  if (!_updating) compact();
}

// Returns right after removeAt(), which outside an update compacts and may delete the entry being
// walked.
void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (Entry* e : _entries) {
    for (size_t i = 0; i < e->actions.size(); ++i) {
      if (e->actions[i] == action) {
        removeAt(e, i);
        return;
      }
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* e = find(target);
  if (!e) return;
  bool was = _updating;
  _updating = true;  // hold compaction until all are stopped
  for (size_t i = 0; i < e->actions.size(); ++i) removeAt(e, i);
  _updating = was;
  if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size(); ++i) {
    if (e->actions[i] && e->actions[i]->getTag() == tag) {
      removeAt(e, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  // Raising the flag keeps removeAt() from compacting inside the loop, which would shift the slots
  // or delete e. The old value is restored because this may itself be called from within update().
  bool was = _updating;
  _updating = true;
  for (size_t i = 0; i < e->actions.size(); ++i)
    if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(e, i);
  _updating = was;
  if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Entry* e = find(target);
  if (!e) return nullptr;
  for (Action* a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* e = find(target);
  if (!e) return 0;
  return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

// Without an entry nothing is remembered: pausing a node that has no actions does not affect one
// added later.
void ActionManager::pauseTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Entry* e = find(target);
  return e && e->paused;
}

void ActionManager::removeAllActions() {
  bool was = _updating;
  _updating = true;
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry* e = _entries[i];
    for (size_t j = 0; j < e->actions.size(); ++j) removeAt(e, j);
  }
  _updating = was;
  if (!_updating) compact();
}

void ActionManager::compact() {
  // Only a removed or finished action leaves a hole (and only an entry with
  // no action left is dropped), so a frame where nothing ended costs nothing.
  if (!_holes) return;
  // Cleared before the releases below, so that a removal they trigger can raise it again and get
  // its own compaction.
  _holes = false;
  // Releasing a target can free nodes whose cleanup calls back in here;
  // collect first, release after the tables are consistent.
  std::vector<Node*> toRelease;
  std::vector<Entry*> kept;
  kept.reserve(_entries.size());
  for (Entry* e : _entries) {
    // w is the write position: slots [A, null, B] become [A, B] with w = 2. The fresh flags move
    // along so they stay paired with their actions.
    size_t w = 0;
    for (size_t i = 0; i < e->actions.size(); ++i) {
      if (e->actions[i]) {
        e->actions[w] = e->actions[i];
        e->fresh[w] = e->fresh[i];
        ++w;
      }
    }
    e->actions.resize(w);
    e->fresh.resize(w);
    if (w == 0) {
      _byTarget.erase(e->target);
      toRelease.push_back(e->target);
      delete e;
    } else {
      kept.push_back(e);
    }
  }
  _entries.swap(kept);
  for (Node* n : toRelease) n->release();
}

void ActionManager::update(double dt) {
  if (_updating) return;
  _updating = true;
  // Indexed loops that read the size again each time, since a step may append entries or actions
  // and so reallocate the vectors.
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry* e = _entries[i];
    if (e->paused) continue;
    RefPtr<Node> holdTarget(e->target);
    for (size_t j = 0; j < e->actions.size(); ++j) {
      Action* a = e->actions[j];
      if (!a || e->fresh[j]) continue;
      // A step can remove its own action and drop the manager's reference; this one keeps the
      // object valid for the isDone() check.
      RefPtr<Action> holdAction(a);
      a->step(dt);
      // The step may have removed it (or paused the target); only a finished
      // action still in its slot is retired here.
      if (a->isDone() && j < e->actions.size() && e->actions[j] == a) removeAt(e, j);
      // A step that pauses its target also holds back the target's remaining actions in this pass.
      if (e->paused) break;
    }
  }
  // A pass over every entry only when some action did arrive mid-update.
  if (_freshAdded) {
    for (Entry* e : _entries) std::fill(e->fresh.begin(), e->fresh.end(), false);
    _freshAdded = false;
  }
  _updating = false;
  compact();
}

}  // namespace kvt
