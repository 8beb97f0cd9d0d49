/*
 * Waits until the new and hot lists are both ready, then fills the three slots as a chain: a slot
 * that has its picture, or is known to have none, starts the next one. A slot whose icon is still
 * downloading looks again every 0.1 s and holds up the slots after it. Hot apps are drawn from a
 * pool of list indices that loses each index drawn, and a tap opens the entry recorded for its
 * slot.
 */
#include "promo/AddMoreView.h"

#include <algorithm>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/ui/Timeline.h"
#include "promo/AppManager.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"

using namespace kvt;

namespace {
// The returned action does nothing until a node runs it.
FiniteTimeAction* later(double delay, std::function<void()> fn) {
  return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn)));
}
constexpr int kSlots = 3;
}  // namespace

AddMoreView* AddMoreView::create() { return createView<AddMoreView>(); }

std::string AddMoreView::shortName(const std::string& name) {
  if (name.size() <= kNameBytes) return name;
  const size_t hyphens = static_cast<size_t>(std::count(name.begin(), name.end(), '-'));
  // A 40-byte name with two hyphens keeps 35 bytes and one with five keeps 38; with ten hyphens 43
  // is held down to 40, so the whole name stays.
  size_t n = hyphens >= 1 ? std::min(name.size(), 33 + hyphens) : kNameBytes;
  // A continuation byte (10xxxxxx) at the cut means the cut is inside a
  // character: go back to where that character starts.
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n);
}

Node* AddMoreView::slotRoot() const { return getUINode() ? getUINode()->getChildByName("root") : nullptr; }

// Matched by tag because addIcon overwrites a slot's name with the app's name.
Node* AddMoreView::label(Node* slot) const {
  Node* names = getUINode() ? getUINode()->getChildByName("name_root") : nullptr;
  return names && slot ? names->getChildByTag(slot->getTag()) : nullptr;
}

void AddMoreView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_NONE, 680, 1210);
  setUINode(ui);
  addChild(ui);
  setVisible(false);
  if (Node* root = slotRoot()) {
    for (Node* slot : root->getChildren()) {
      if (auto* l = dynamic_cast<Label*>(label(slot))) l->setString("");
      if (Sprite* spin = promo::makeSpinner()) {
        const Size box = slot->getContentSize();
        spin->setPosition(box.width / 2, box.height / 2);
        slot->addChild(spin);
      }
    }
  }
  AppManager* apps = AppManager::getInstance();
  if (apps->xinReady && apps->huoBaoReady) {
    getHttp();
  } else {
    // The tag lets getHttp stop this poll from within one of its own ticks.
    Action* poll = RepeatForever::create(later(0.1, [this] { getHttp(); }));
    poll->setTag(kPollTag);
    runAction(poll);
  }
}

void AddMoreView::play_anim() {
  setVisible(true);
  Node* ui = getUINode();
  if (!ui) return;
  if (Timeline* t = ReaderManager::getActionFromStudio(kFile, false)) ui->runAction(t);
}

void AddMoreView::getHttp() {
  AppManager* apps = AppManager::getInstance();
  if (!apps->xinReady || !apps->huoBaoReady) return;
  // Stopped before filling starts; another tick would refill the pool and claim a further slot.
  stopActionByTag(kPollTag);
  pool.clear();
  for (int i = 0; i < static_cast<int>(apps->huoBaoApps.size()); ++i) pool.push_back(i);
  addIcon();
}

// Draws without putting back, so the two hot slots get different indices: from {0, 1, 2, 3} with r
// = 1 it returns 1 and leaves {0, 2, 3}. An empty pool gives -1.
int AddMoreView::getSuiJiShu() {
  if (pool.empty()) return -1;
  const size_t r = static_cast<size_t>(gameRand()) % pool.size();
  const int v = pool[r];
  pool.erase(pool.begin() + static_cast<long>(r));
  return v;
}

void AddMoreView::addIcon() {
  const int k = filled;
  Node* root = slotRoot();
  if (k >= kSlots || !root || k >= static_cast<int>(root->getChildrenCount())) return;
  // The slot is claimed before its icon arrives. Retries use the overload with a slot argument, so
  // they don't claim another.
  filled = k + 1;
  Node* slot = root->getChildren()[static_cast<size_t>(k)];
  AppManager* apps = AppManager::getInstance();
  if (k == 0) {
    if (apps->xinApps.empty()) return;
    current = gameRand() % static_cast<int>(apps->xinApps.size());
    addIcon(slot, APPLIST_XIN, current);
    return;
  }
  current = getSuiJiShu();
  if (current == -1) return;
  addIcon(slot, APPLIST_HUOBAO, current);
}

void AddMoreView::addIcon(Node* slot, int list, int index) {
  if (!slot) return;
  AppManager* apps = AppManager::getInstance();
  std::vector<APP_TYPE>& entries = apps->list(list);
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const APP_TYPE& app = entries[static_cast<size_t>(index)];
  slot->setVisible(true);
  slot->setColor(Color3B{255, 255, 255});
  // Recorded before the picture check, so the entry is known while the icon is still downloading.
  _slots.set(slot, list, index);
  if (app.image || app.noIcon) {
    // A little smaller than the slot: slot / (picture + 1).
    promo::addPicture(slot, app, 1);
    slot->removeChildByName(promo::kSpinnerName);
    if (auto* l = dynamic_cast<Label*>(label(slot))) l->setString(shortName(app.app_name));
    slot->setName(app.app_name);
    // filled reaches 3 when the last slot is claimed, so this holds only once that slot is
    // finished too.
    if (filled == kSlots) wobble();
    else addIcon();
    return;
  }
  // Asking again on each pass is harmless: requestIcon ignores an icon already asked for or
  // waiting after a failure.
  if (list == APPLIST_XIN) apps->addPngHttp(index);
  else apps->addPngHttp3(index);
  // The wait runs on this view, not on the slot, so the slot is held weakly and checked again.
  WeakRef<Node> weakSlot(slot);
  runAction(later(0.1, [this, weakSlot, list, index] {
    if (Node* s = weakSlot.get()) addIcon(s, list, index);
  }));
}

// Slot i starts after i seconds. One swing takes 0.15 + 0.2 + 0.15 = 0.5 s and then rests one
// second per slot, so three slots each repeat every 3.5 s and stay one second apart.
void AddMoreView::wobble() {
  Node* root = slotRoot();
  if (!root) return;
  const auto& slots = root->getChildren();
  const float pause = static_cast<float>(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    WeakRef<Node> weak(slots[i]);
    slots[i]->runAction(later(static_cast<double>(i), [weak, pause] {
      if (Node* s = weak.get())
        s->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.15, 10), RotateTo::create(0.2, -10),
                                                            RotateTo::create(0.15, 0), DelayTime::create(pause))));
    }));
  }
}

bool AddMoreView::onTouchBegan(Touch* touch, Event*) {
  if (!touchOn) return false;
  setClickNode(nullptr);
  Node* root = slotRoot();
  if (!root) return false;
  for (Node* slot : root->getChildren()) {
    if (getIsClickNodeCircle(slot, touch->getLocation(), kHitDiameter)) {
      setClickNode(slot);
      return true;
    }
  }
  return false;
}

void AddMoreView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  // The parent's name identifies a slot, as the slot's own name changes.
  if (click && click->getParent() && click->getParent()->getName() == "root") _slots.open(click);
}
