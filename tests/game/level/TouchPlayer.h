#pragma once
// A player who serves a level by touches alone: drags at window positions
// (dishes, bottles, bowls and cups onto plates, dishes onto dishes) and taps
// on the soup pot, one gesture at a time, waiting out each drag image.
#include <algorithm>
#include <vector>

#include "game/level/LevelFixture.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/CaiView.h"
#include "shell/EffectLayer.h"

namespace kvt_test {

class TouchPlayer : public LevelFixture {
 protected:
  static kvt::Vec2 at(const kvt::Node* n) { return GameHarness::windowPosition(n); }
  static kvt::Node* dragImage() { return EffectLayer::getInstance()->getChildByName("drop_view"); }

  // Down on `from`, along to `target`, released where the image's drop point
  // (its upper left part) lies on `target`. False when no drag started.
  bool dragTo(const kvt::Vec2& from, const kvt::Vec2& target, int id = 1) {
    h.touchDown(id, from);
    for (int i = 1; i <= 6; ++i) {
      h.touchMove(id, from + (target - from) * (static_cast<float>(i) / 6));
      h.frames(1);
    }
    kvt::Node* image = dragImage();
    kvt::Vec2 release = target;
    if (image) {
      const kvt::Size s = image->getContentSize();
      release += kvt::Vec2(0.3f * s.width * image->getScaleX(), -0.3f * s.height * image->getScaleY());
    }
    h.touchMove(id, release);
    h.frames(1);
    h.touchUp(id, release);
    for (int i = 0; i < 90 && dragImage(); ++i) h.frames(1);
    return image != nullptr;
  }
  bool dragTo(kvt::Node* from, kvt::Node* target) { return from && target && dragTo(at(from), at(target)); }

  // The counter dishes a player can pick up now.
  std::vector<CaiView*> dishes() const {
    std::vector<CaiView*> out;
    kvt::Node* counter = view->getUIChild("cai");
    if (!counter) return out;
    for (kvt::Node* slot : counter->getChildren()) {
      auto* d = dynamic_cast<CaiView*>(slot->getChildByName("cai"));
      if (slot->isVisible() && slot->getOpacity() == 255 && d && d->isVisible() && !d->isFlyingIn() &&
          d->getCaiStyle() > 0 && d->getNumberOfRunningActions() == 0)
        out.push_back(d);
    }
    return out;
  }
  CaiView* dishWith(int cai, int jiang, const CaiView* other = nullptr) const {
    for (CaiView* d : dishes())
      if (d != other && d->getCaiStyle() == cai && d->getJiangStyle() == jiang) return d;
    return nullptr;
  }
  // The first shown child of the station at full opacity (a full bowl or cup).
  kvt::Node* full(const char* station) const {
    kvt::Node* s = view->getUIChild(station);
    if (!s) return nullptr;
    for (kvt::Node* c : s->getChildren())
      if (c->isVisible() && c->getOpacity() == 255 && c->getNumberOfRunningActions() == 0) return c;
    return nullptr;
  }

  // One gesture toward the open item, or false when none helps yet.
  bool serveItem(int seat, const XUQIU_TYPE& item) {
    kvt::Node* plate = view->getPanZi(seat);
    if (item.caiStyle == 122) {
      if (kvt::Node* bowl = full("tang")) {
        dragTo(bowl, plate);
        soups += bowl->getOpacity() == 0 ? 1 : 0;
        return true;
      }
      kvt::Node* pot = view->getUIChild("tangguo");
      if (pot && pot->getOpacity() == 255) {
        h.tap(at(pot));
        h.frames(1);
        return true;
      }
      return false;
    }
    if (item.caiStyle == 125) {
      kvt::Node* cup = full("yinliao");
      if (!cup) return false;
      dragTo(cup, plate);
      drinks += cup->getOpacity() == 0 ? 1 : 0;
      return true;
    }
    if (CaiView* d = dishWith(item.caiStyle, item.jiangStyle)) {
      dragTo(d, plate);
      served += d->getCaiStyle() == 0 ? 1 : 0;
      return true;
    }
    if (item.jiangStyle != 0) {
      CaiView* d = dishWith(item.caiStyle, 0);
      kvt::Node* bottle = view->getUIChild(item.jiangStyle == 120 ? "jiemojiang" : "shalajiang");
      if (d && bottle && bottle->isVisible()) {
        dragTo(bottle, d);
        sauces += d->getJiangStyle() == item.jiangStyle ? 1 : 0;
        return true;
      }
    }
    // A higher tier: two of the tier below merge into it.
    if (CaiView* a = dishWith(item.caiStyle - 1, 0))
      if (CaiView* b = dishWith(item.caiStyle - 1, 0, a)) {
        dragTo(a, b);
        merges += b->getCaiStyle() == item.caiStyle ? 1 : 0;
        return true;
      }
    return false;
  }

  // What the gestures achieved: items served from the counter, bowls and
  // cups served, sauces put on dishes, merges.
  int served = 0, soups = 0, drinks = 0, sauces = 0, merges = 0;

  // One gesture for the first listed customer it can help; false when none.
  bool playStep() {
    const std::vector<GuKeView*> listed = view->guKeList;
    for (GuKeView* g : listed) {
      GuKeXuQiuView* b = g->getXuQiu();
      if (!b || !g->getParent()) continue;
      for (const XUQIU_TYPE& item : b->xuQiuList)
        if (!item.isDone && serveItem(g->getParent()->getTag(), item)) return true;
    }
    return false;
  }

  // Plays until the level is decided (a popup opens) or `limit` seconds
  // pass; the gestures made.
  int playToDecision(double limit) {
    int gestures = 0;
    const double end = since() + limit;
    while (since() < end && !popup<ChengGongView>() && !popup<ShiBaiView>()) {
      if (playStep()) ++gestures;
      else h.frames(1);
    }
    return gestures;
  }
};

}  // namespace kvt_test
