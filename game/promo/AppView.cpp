/*
 * Fills a sliding panel with app icons as a chain of small steps instead of one loop. onRun builds
 * the nodes and gets getHttp called, at once or every 0.1 s, until both app lists are there.
 * getHttp sizes the scrolled content and starts addXin; when the upper slots are done,
 * addGengDuoCeng and addGengDuoIcon work through the grid row by row. Both parts hand their slots
 * to addIcon, which waits for a picture by scheduling itself again and then moves on through next.
 * The members xinFilled, row and col hold the chain's place, so only one chain may run.
 */
#include "promo/AppView.h"

#include <algorithm>
#include <cmath>

#include "kvt/action/Actions.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/ScrollView.h"
#include "platform/SDKManager.h"
#include "promo/AppManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

namespace {
Size win() { return Director::getInstance()->getWinSize(); }

// A missing step gives null instead of a crash, so these lookups can be nested without a check in
// between.
Node* child(Node* root, const char* a, const char* b = nullptr) {
  Node* n = root ? root->getChildByName(a) : nullptr;
  return b && n ? n->getChildByName(b) : n;
}

void setText(Node* slot, const std::string& text) {
  if (auto* label = dynamic_cast<Label*>(slot->getChildByName("name"))) label->setString(text);
}

// Looks at direct children only and compares whole names, which is why onExit has to ask UiLayer
// separately.
bool hasPanel(Node* parent, std::initializer_list<const char*> names, const Node* except = nullptr) {
  if (!parent) return false;
  for (Node* c : parent->getChildren())
    for (const char* n : names)
      if (c != except && c->getName() == n) return true;
  return false;
}

FiniteTimeAction* later(double delay, std::function<void()> fn) {
  return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn)));
}
}  // namespace

AppView* AppView::create() { return createView<AppView>(); }

Node* AppView::xinNode() const { return child(child(getUINode(), "gundong"), "xin"); }
Node* AppView::gengDuoNode() const { return child(child(getUINode(), "gundong"), "gengduo"); }
Node* AppView::spinner() const { return getUINode() ? getUINode()->getChildByName(promo::kSpinnerName) : nullptr; }

// --- entering and leaving -------------------------------------------------------

void AppView::onEnter() {
  // Asked before the popups and, when opened over another panel, before it.
  _priority = hasPanel(getParent(), {kName, "tuichu_view"}, this) ? kPriorityOverPanel : kPriority;
  // The old listener has to go before a new one is stored, or the panel would be asked twice for
  // each touch.
  dropTouchListener();
  EventListenerTouchOneByOne* l = makeTouchListener();
  setTouchListener(l);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, _priority);
  Node::onEnter();
  setName(kName);
  SDKManager::getInstance()->hideBanner();
}

void AppView::onExit() {
  // Ends the first-panel mode: panels opened later start filling without the half-second wait, go
  // from icon to icon without a pause and fade in only what they had to wait for.
  AppManager::getInstance()->setisFirst(false);
  // Renamed first, so that the checks below do not find this panel.
  setName(kRemovedName);
  if (!hasPanel(getParent(), {kName, "tuichu_view", "cai_view"}) && !hasPanel(UiLayer::getInstance(), {"cai_view"}))
    SDKManager::getInstance()->showBanner();
  dropTouchListener();
  Node::onExit();
}

// --- building ---------------------------------------------------------------------

void AppView::onRun() {
  const Size w = win();
  Node* bg = ReaderManager::getNodeFromStudio("apps/apps_bj_heng.csb", ALIGN_CENTER, SCALE_BIG, 1024, 680);
  Node* ui = ReaderManager::getNodeFromStudio("apps/apps_shu.csb", ALIGN_CENTER_TOP, SCALE_SMALL, 680, 1024);
  Node* closeLayer = ReaderManager::getNodeFromStudio("apps/apps_shu_close.csb", ALIGN_LEFT_TOP, SCALE_SMALL, 680, 1024);
  setUIBgNode(bg);
  setUINode(ui);
  _closeLayer = closeLayer;
  addChild(bg);

  // The strip at the top that notches and bars cover.
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // With a window 1000 high and a safe area 940 high starting at 20, cut is 40: only the top strip
  // counts, the 20 at the bottom stay in use. The scroll view gets 960 and the close layer moves
  // down by the same 40.
  const float cut = std::floor(w.height - safe.size.height - safe.origin.y);
  ScrollView* scroll = ScrollView::create(Size(w.width, w.height - cut));
  scroll->setName("scroll_view");
  scroll->setAnchorPoint(Vec2(0, 0));
  scroll->setPosition(convertToNodeSpace(Vec2(0, 0)));
  scroll->setDirection(ScrollView::Direction::VERTICAL);
  // The panel's own listener takes every touch and forwards what scrolls.
  scroll->setTouchEnabled(false);
  scroll->setSwallowTouches(false);
  scroll->setBounceable(false);
  scroll->getContainer()->addChild(ui);
  scroll->setContentSize(Size(w.width, w.height));
  scroll->setContentOffset(Vec2(0, scroll->getMinContainerOffset().y));
  _scroll = scroll;
  addChild(scroll);
  addChild(closeLayer);
  closeLayer->setPositionY(closeLayer->getPositionY() - cut);

  // The visible close button is the one in closeLayer, outside the scroll view; a copy inside the
  // scrolled content would move with it.
  for (Node* c : ui->getChildren())
    if (c->getName() == "close") c->setVisible(false);
  Node* xin = xinNode();
  if (xin)
    for (Node* c : xin->getChildren()) c->setVisible(false);

  if (Sprite* s = promo::makeSpinner()) {
    ui->addChild(s);
    s->setOpacity(155);
    if (xin && !xin->getChildren().empty()) promo::placeOn(s, xin->getChildren().front());
  }

  AppManager* apps = AppManager::getInstance();
  // With both lists loaded one call of getHttp does everything. Otherwise the tagged poll repeats
  // it until getHttp itself stops the poll.
  auto startFill = [this] {
    AppManager* a = AppManager::getInstance();
    if (a->xinReady && a->huoBaoReady) {
      getHttp();
    } else {
      Action* poll = RepeatForever::create(later(0.1, [this] { getHttp(); }));
      poll->setTag(kPollTag);
      runAction(poll);
    }
  };
  if (apps->getisFirst()) {
    // The first panel of a run: the spinner shows once the slide is under way.
    if (Node* s = spinner()) s->setVisible(false);
    runAction(later(0.5, [this, startFill] {
      if (Node* s = spinner()) s->setVisible(true);
      startFill();
    }));
  } else {
    startFill();
  }

  // Moved off screen only now: the scroll view's position above was converted from world to panel
  // space, and with the panel already at -w.width it would have come out one window width too far
  // right.
  setPositionX(-w.width);
  runAction(EaseBackOut::create(MoveTo::create(0.5, Vec2(0, 0))));
}

// Safe to call repeatedly: layoutPending lets the layout through once and _fillStarted the fill.
// The layout needs only the hot list, so it may happen some polls before the fill, never after it,
// as addGengDuoCeng relies on rows.
void AppView::getHttp() {
  AppManager* apps = AppManager::getInstance();
  Node* ui = getUINode();
  ScrollView* scroll = _scroll.get();
  if (layoutPending && apps->huoBaoReady && ui && scroll) {
    layoutPending = false;
    // Rounds up to whole rows: 8 apps give 2, 9 give 3, none gives 0.
    rows = static_cast<int>((apps->huoBaoApps.size() + 3) / 4);
    Node* end = ui->getChildByName("end");
    Node* grid = gengDuoNode();
    Node* xin = xinNode();
    if (end && grid && xin) {
      // kRowStep is negative, so more rows push the marker down: at scale 1, 3 rows put it 660
      // below the grid's anchor. Below 0 it has left the content's design area and dragging is
      // allowed.
      end->setPositionY(grid->getPositionY() + xin->getScaleX() * kRowStep * static_cast<float>(rows));
      scrollable = end->getPositionY() < 0;
      // Tall enough to show down to 20 points below the marker.
      const float e = convertToNodeSpace(ui->convertToWorldSpace(end->getPosition())).y;
      // In a window 1000 high with the marker at -300, h is 1320. The content grows upwards from
      // its origin, so ui is raised by the extra 320 to keep its top at the top, and the offset is
      // set again for the new size.
      const float h = win().height - e + 20;
      scroll->setContentSize(Size(win().width, h));
      ui->setPositionY(ui->getPositionY() + h - win().height);
      scroll->setContentOffset(Vec2(0, scroll->getMinContainerOffset().y));
    }
  }
  if (!xinDone && !_fillStarted && apps->xinReady && apps->huoBaoReady) {
    _fillStarted = true;
    stopActionByTag(kPollTag);
    addXin();
  }
}

// Handles one upper slot per call. It ends when either the slots or the new apps run out, and then
// starts the grid, after a pause of 0.33 s unless this is the first panel.
void AppView::addXin() {
  AppManager* apps = AppManager::getInstance();
  Node* xin = xinNode();
  const int k = xinFilled;
  const int slots = xin ? static_cast<int>(xin->getChildrenCount()) : 0;
  if (k >= slots || static_cast<int>(apps->xinApps.size()) < k + 1) {
    xinDone = true;
    runAction(later(apps->getisFirst() ? 0 : 0.33, [this] {
      row = 0;
      addGengDuoCeng(0);
    }));
    return;
  }
  // Counted before addIcon, because addIcon can come back here through next before it returns;
  // counting afterwards would fill the same slot again.
  xinFilled = k + 1;
  addIcon(xin->getChildren()[static_cast<size_t>(k)], APPLIST_XIN, k, true);
}

void AppView::addGengDuo() {
  row = 0;
  addGengDuoCeng(0);
}

// Adds row r and starts its icons. The caller must have set the member row to r as well, since
// addGengDuoIcon finds the row node by that tag. Past the last row the whole fill is over and the
// spinner goes.
void AppView::addGengDuoCeng(int r) {
  if (r >= rows) {
    if (Node* s = spinner()) s->setVisible(false);
    return;
  }
  Node* grid = gengDuoNode();
  if (!grid) return;
  Node* rowNode = ReaderManager::getNodeFromStudio("apps/apps_1ceng_shu.csb", ALIGN_NONE, SCALE_NONE, 680, 1210);
  grid->addChild(rowNode);
  Node* slots = rowNode->getChildByName("gengduo");
  if (slots)
    for (Node* c : slots->getChildren()) c->setVisible(false);
  rowNode->setTag(r);
  rowNode->setPosition(0, (slots ? slots->getScaleY() : 1.0f) * kRowStep * static_cast<float>(r));
  col = 0;
  addGengDuoIcon();
}

void AppView::addGengDuoIcon() {
  AppManager* apps = AppManager::getInstance();
  Node* grid = gengDuoNode();
  Node* rowNode = grid ? grid->getChildByTag(row) : nullptr;
  Node* slots = rowNode ? rowNode->getChildByName("gengduo") : nullptr;
  // Position in the hot list: row 1, col 2 is index 6, which needs at least 7 apps. In a short
  // last row the test fails early and the next row, being past rows, ends the fill.
  const int i = row * 4 + col;
  if (slots && col < static_cast<int>(slots->getChildrenCount()) && static_cast<int>(apps->huoBaoApps.size()) >= i + 1) {
    col += 1;
    addIcon(slots->getChildren()[static_cast<size_t>(col - 1)], APPLIST_HUOBAO, i, true);
    return;
  }
  runAction(later(0.08, [this] {
    row += 1;
    addGengDuoCeng(row);
  }));
}

bool AppView::badged(int list, int index) const {
  AppManager* apps = AppManager::getInstance();
  if (list == APPLIST_HUOBAO) return std::find(apps->Bottom_New, apps->Bottom_New + 6, index) != apps->Bottom_New + 6;
  // The clamp keeps the row inside NEW: a newPattern of 9 uses row 5, {3, 5, 7, 10}. The numbers
  // are compared with the zero-based index, so 3 marks the fourth app.
  const int pattern = std::clamp(apps->newPattern, 0, 5);
  return std::find(NEW[pattern], NEW[pattern] + 4, index) != NEW[pattern] + 4;
}

// On the first panel a short delay separates the steps. Later panels call straight on, so entries
// whose pictures are ready are all filled within one nested call.
void AppView::next(int list) {
  auto step = [this, list] { list == APPLIST_HUOBAO ? addGengDuoIcon() : addXin(); };
  if (AppManager::getInstance()->getisFirst()) runAction(later(0.01, step));
  else step();
}

// Shows the entry if its picture is settled, otherwise requests it and tries the same slot again.
// firstTry is false on those repeats, which is how a later panel knows that it had to wait and
// should fade the icon in.
void AppView::addIcon(Node* slot, int list, int index, bool firstTry) {
  if (!slot) return;
  AppManager* apps = AppManager::getInstance();
  std::vector<APP_TYPE>& entries = apps->list(list);
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const APP_TYPE& app = entries[static_cast<size_t>(index)];
  slot->setColor(Color3B{255, 255, 255});
  setText(slot, app.app_name);
  slot->setName(app.app_name);
  // The slot now bears the app's name, so a tap is resolved through this record and not through
  // the node's name.
  _slots.set(slot, list, index);

  if (app.image || app.noIcon) {
    // An entry whose picture cannot be had shows its name on the empty slot.
    Sprite* picture = promo::addPicture(slot, app, 0);
    slot->setVisible(true);
    if (Node* s = spinner()) s->setVisible(false);
    if (apps->getisFirst() || !firstTry) {
      if (picture) {
        picture->setOpacity(0);
        picture->runAction(FadeTo::create(0.5, 255));
      }
      if (Node* label = slot->getChildByName("name")) {
        label->setOpacity(0);
        label->runAction(FadeTo::create(0.5, 255));
      }
    }
    if (badged(list, index)) {
      if (Sprite* badge = Sprite::create("apps/more_new.png")) {
        const Size box = slot->getContentSize();
        badge->setPosition(box.width * 0.95f, box.height * 0.95f);
        slot->addChild(badge);
      }
    }
    next(list);
    return;
  }
  if (Node* s = spinner()) {
    s->setVisible(true);
    promo::placeOn(s, slot);
  }
  if (list == APPLIST_HUOBAO) apps->addPngHttp3(index);
  else apps->addPngHttp(index);
  // The action runs on this panel and ends with it, so capturing this is fine; the slot is held
  // weakly and the chain simply stops if it is gone.
  WeakRef<Node> weakSlot(slot);
  runAction(later(0.01, [this, weakSlot, list, index] {
    if (Node* s = weakSlot.get()) addIcon(s, list, index, false);
  }));
}

// --- touches ----------------------------------------------------------------------

bool AppView::onTouchBegan(Touch* touch, Event* event) {
  // While the panel slides out it no longer claims touches. Before that it claims each one,
  // wherever it lands.
  if (!touchOn) return false;
  const Vec2 p = touch->getLocation();
  Node* closeNode = _closeLayer.get() ? _closeLayer->getChildByName("close") : nullptr;
  if (getIsClickNode(closeNode, p)) {
    setClickNode(closeNode);
    return true;
  }
  if (ScrollView* s = _scroll.get()) s->onTouchBegan(touch, event);
  setClickNode(this);
  touchBegin = p;
  return true;
}

void AppView::onTouchMoved(Touch* touch, Event* event) {
  if (getClickNode() == this && scrollable)
    if (ScrollView* s = _scroll.get()) s->onTouchMoved(touch, event);
}

void AppView::onTouchEnded(Touch* touch, Event* event) {
  Node* click = getClickNode();
  if (!click) return;
  if (click == this) {
    // Forwarded even if no move was, so that the scroll view sees an end for the begin it got.
    if (ScrollView* s = _scroll.get()) s->onTouchEnded(touch, event);
    const Vec2 p = touch->getLocation();
    // Compares start and end on each axis: 15 across and 21 down is a drag, 20 on both is still a
    // tap.
    if (std::fabs(p.x - touchBegin.x) > kTapSlop || std::fabs(p.y - touchBegin.y) > kTapSlop) return;
    if (Node* xin = xinNode())
      for (Node* slot : xin->getChildren())
        if (getIsClickNode(slot, p) && _slots.open(slot)) return;
    if (Node* grid = gengDuoNode())
      for (Node* rowNode : grid->getChildren())
        if (Node* slots = rowNode->getChildByName("gengduo"))
          for (Node* slot : slots->getChildren())
            if (getIsClickNode(slot, p) && _slots.open(slot)) return;
    return;
  }
  if (click->getName() == "close") close();
}

void AppView::close() {
  if (!touchOn) return;
  Node* closeNode = getClickNode();
  if (closeNode) {
    const float sx = closeNode->getScaleX(), sy = closeNode->getScaleY();
    closeNode->runAction(Sequence::create(ScaleTo::create(0.1, sx * 1.1f, sy * 0.7f), ScaleTo::create(0.1, sx * 0.9f, sy * 1.1f),
                                          ScaleTo::create(0.1, sx, sy)));
  }
  SoundManager::getInstance()->playEffect("apps/click_btn.mp3");
  // Blocks a second close. The 0.3 s delay below covers the three 0.1 s steps of the button's
  // bounce, and RemoveSelf comes last because it leads to onExit, which decides about the banner.
  touchOn = false;
  runAction(Sequence::create(DelayTime::create(0.3), EaseBackIn::create(MoveTo::create(0.5, Vec2(-win().width, 0))),
                             RemoveSelf::create()));
}
