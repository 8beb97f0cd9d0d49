/*
 * Slides in an exit dialog whose slots are filled with randomly chosen apps, one after another.
 * onRun puts a spinner over each slot and waits until AppManager has its list; startFill then
 * builds a pool of indexes, and the two addIcon methods take turns: one picks the next slot and
 * app, the other waits for the picture, shows the entry and calls the first again. The banner is
 * hidden while the dialog is up and asked for again on leaving unless a related dialog remains.
 */
#include "platform/TuiChuView.h"

#include <initializer_list>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "promo/AppManager.h"
#include "promo/AppView.h"
#include "promo/PromoSlots.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

namespace {
constexpr double kSlideTime = 0.5;

bool hasChildNamed(Node* parent, std::initializer_list<const char*> names) {
  if (!parent) return false;
  for (Node* c : parent->getChildren())
    for (const char* n : names)
      if (c->getName() == n) return true;
  return false;
}
}  // namespace

TuiChuView* TuiChuView::create() { return createView<TuiChuView>(); }

// Looked up at each use, and null before the scene file is attached or when it has no such node;
// callers must check.
Node* TuiChuView::slots() const { return getUINode() ? getUINode()->getChildByName("gengduo") : nullptr; }

void TuiChuView::onEnter() {
  // Its own listener at a fixed priority replaces the popup's.
  dropTouchListener();
  EventListenerTouchOneByOne* l = makeTouchListener();
  setTouchListener(l);
  // makeTouchListener's result is also stored, so that onExit can drop it; a listener with a fixed
  // priority is not tied to this node.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, kPriority);
  Node::onEnter();
  setName(kName);
  SDKManager::getInstance()->hideBanner();
}

void TuiChuView::onExit() {
  // Renamed first, so that the checks below do not find this dialog.
  setName(kRemovedName);
  // Leaving one dialog while another is still up must not bring the banner back over it, so both
  // the parent and UiLayer are searched first.
  if (!hasChildNamed(getParent(), {AppView::kName, kName, "cai_view"}) &&
      !hasChildNamed(UiLayer::getInstance(), {"cai_view"}))
    SDKManager::getInstance()->showBanner();
  dropTouchListener();
  Node::onExit();
}

void TuiChuView::onRun() {
  const Size win = Director::getInstance()->getWinSize();
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("apps/tuichu_shu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
  addChild(ui);
  setUINode(ui);

  Node* gengduo = slots();
  if (gengduo) {
    // The spinners get a node of their own with the slots' position and scale, because children of
    // a hidden slot would be hidden with it.
    Node* loading = Node::create();
    loading->setName("loading_node");
    loading->setPosition(gengduo->getPosition());
    loading->setScale(gengduo->getScaleX());
    ui->addChild(loading);
    for (Node* slot : gengduo->getChildren()) {
      slot->setVisible(false);
      Sprite* spin = promo::makeSpinner();
      if (!spin) continue;
      // The slot's tag is the link between the two: addIcon removes the spinner by it once the
      // entry is shown.
      spin->setTag(slot->getTag());
      loading->addChild(spin);
      promo::placeOn(spin, slot);
    }
  }

  if (AppManager::getInstance()->tuiChuReady) {
    log("http tuichu_app name : !!!DataManager::getInstance()->getISAPPQUEST");
    startFill();
  } else {
    log("http tuichu_app name : DataManager::getInstance()->getISAPPQUEST");
    // The action runs on this view and ends with it, so the captured pointer cannot outlive the
    // dialog. getHttp stops it by its tag once the list is there.
    Action* poll = RepeatForever::create(Sequence::create(DelayTime::create(kPoll), CallFunc::create([this] { getHttp(); })));
    poll->setTag(kPollTag);
    runAction(poll);
  }

  // Placed one window width to the left before the move starts, so the dialog slides in from
  // outside the window.
  setPosition(-win.width, 0);
  runAction(EaseBackOut::create(MoveTo::create(kSlideTime, Vec2(0, 0))));
}

void TuiChuView::startFill() {
  _pool.clear();
  const int n = static_cast<int>(AppManager::getInstance()->tuiChuApps.size());
  for (int i = 0; i < n; ++i) _pool.push_back(i);
  addIcon();
}

void TuiChuView::getHttp() {
  if (!AppManager::getInstance()->tuiChuReady) return;
  log("http tuichu_app name AppManager::getInstance()->getIsTuiChu()");
  stopActionByTag(kPollTag);
  startFill();
}

// Draws without putting back, so no app appears twice: from {0, 1, 2} a draw at position 1 returns
// 1 and leaves {0, 2}. An empty pool gives -1.
int TuiChuView::getSuiJiShu() {
  const int m = static_cast<int>(_pool.size());
  if (m == 0) return -1;
  const int r = gameRand() % m;
  const int value = _pool[static_cast<size_t>(r)];
  _pool.erase(_pool.begin() + r);
  return value;
}

void TuiChuView::addIcon() {
  Node* gengduo = slots();
  const int k = _filled;
  const auto& apps = AppManager::getInstance()->tuiChuApps;
  // Stops when the slots or the apps run out: with 2 apps the third call has k = 2, needs 3
  // entries and returns.
  if (!gengduo || k >= static_cast<int>(gengduo->getChildren().size()) || static_cast<int>(apps.size()) < k + 1) return;
  // Counted before the picture is there, so _filled is the number of slots started, including the
  // one still waiting.
  _filled = k + 1;
  _current = getSuiJiShu();
  if (_current == -1) return;
  addIcon(gengduo->getChildren()[static_cast<size_t>(k)], _current);
}

void TuiChuView::addIcon(Node* slot, int index) {
  const auto& apps = AppManager::getInstance()->tuiChuApps;
  if (!slot || index < 0 || index >= static_cast<int>(apps.size())) return;
  const APP_TYPE& app = apps[static_cast<size_t>(index)];
  // An entry whose picture cannot be had shows without one, so the fill
  // does not wait on it for ever.
  if (app.image || app.noIcon) {
    slot->setVisible(true);
    slot->setColor(Color3B{255, 255, 255});
    if (auto* name = dynamic_cast<Label*>(slot->getChildByName("name"))) name->setString(app.app_name);
    // The slot now bears the app's name, so from here on it can be recognised only by its parent's
    // name, as onTouchEnded does.
    slot->setName(app.app_name);
    _entries.set(slot, APPLIST_TUICHU, index);
    promo::addPicture(slot, app, 0);
    if (Node* loading = getUINode()->getChildByName("loading_node")) loading->removeChildByTag(slot->getTag());
    // The next slot starts only after this one is shown, so pictures are fetched one at a time.
    if (_filled < kMostApps) addIcon();
    return;
  }
  // Asks for the picture and looks again after kPoll seconds with the same slot and index. This
  // repeats until the picture arrives or the entry is marked as having none.
  AppManager::getInstance()->addPngHttp2(index);
  WeakRef<Node> weakSlot(slot);
  runAction(Sequence::create(DelayTime::create(kPoll), CallFunc::create([this, weakSlot, index] {
                               if (weakSlot) addIcon(weakSlot.get(), index);
                             })));
}

bool TuiChuView::onTouchBegan(Touch* touch, Event*) {
  // Off once the closing slide has begun, so a second tap cannot start another slide and removal.
  if (!_touchOn) return false;
  setClickNode(nullptr);
  const Vec2 at = touch->getLocation();
  if (Node* gengduo = slots())
    for (Node* slot : gengduo->getChildren())
      if (getIsClickNode(slot, at) || getIsClickNode(slot->getChildByName("wan"), at)) {
        setClickNode(slot);
        return true;
      }
  for (const char* name : {"close", "tuichu", "more_apps"}) {
    Node* n = getUINode() ? getUINode()->getChildByName(name) : nullptr;
    if (getIsClickNode(n, at)) {
      setClickNode(n);
      break;
    }
  }
  // True even when nothing was hit: the dialog claims the touch and onTouchEnded then finds no
  // node to act on.
  return true;
}

void TuiChuView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  // Slots are checked first, so an app that happens to be named like a button still opens as an
  // app.
  if (click->getParent() && click->getParent()->getName() == "gengduo") {
    _entries.open(click);
    return;
  }
  const std::string& name = click->getName();
  if (name == "close") {
    _touchOn = false;
    const Size win = Director::getInstance()->getWinSize();
    // Leaves to the right, opposite to where it came in, and removes itself only after the slide;
    // that removal runs onExit, which settles the banner.
    runAction(Sequence::create(EaseBackIn::create(MoveTo::create(kSlideTime, Vec2(win.width, 0))), RemoveSelf::create()));
  } else if (name == "tuichu") {
    SDKManager::getInstance()->onExit();
  } else if (name == "more_apps") {
    if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(AppView::create());
  }
}
