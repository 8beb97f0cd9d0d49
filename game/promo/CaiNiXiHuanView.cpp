/*
 * Shows a random choice of hot apps in the popup's slots, one after the other. Once the hot list
 * is there, getHttp puts its indices into pool; addIcon() takes the next slot and draws an index,
 * and addIcon(slot, index) repeats until that picture is settled, then calls addIcon() for the
 * next. The members filled and pool carry the state between these calls. Entering hides the banner
 * and freezes the level, and leaving undoes both, except that the banner stays hidden while
 * another promotion panel is open.
 */
#include "promo/CaiNiXiHuanView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "promo/AppManager.h"
#include "promo/AppView.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"

using namespace kvt;

namespace {
FiniteTimeAction* later(double delay, std::function<void()> fn) {
  return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn)));
}
bool hasChildNamed(Node* parent, const char* name) { return parent && parent->getChildByName(name); }
}  // namespace

CaiNiXiHuanView* CaiNiXiHuanView::create() { return createView<CaiNiXiHuanView>(); }

Node* CaiNiXiHuanView::slots() const {
  Node* bg = getUINode() ? getUINode()->getChildByName("bg") : nullptr;
  return bg ? bg->getChildByName("kuang_root") : nullptr;
}
Node* CaiNiXiHuanView::spinner() const {
  return getUINode() ? getUINode()->getChildByName(promo::kSpinnerName) : nullptr;
}

void CaiNiXiHuanView::onEnter() {
  setName(kName);
  SDKManager::getInstance()->hideBanner();
  BaseView::onEnter();
  // Does nothing if no level is running yet; the action below then tries once more when the
  // actions are next run.
  _freeze.freeze();
  // The screen switch builds the level right after adding this popup.
  runAction(CallFunc::create([this] {
    if (!_freeze.frozen()) _freeze.freeze();
  }));
}

void CaiNiXiHuanView::onExit() {
  // The panels live in the running scene, not beside this popup in UiLayer.
  Scene* scene = Director::getInstance()->getRunningScene();
  // A panel opened by btn_more is added to the scene and can outlive this popup. Showing the
  // banner then would put it up while that panel still wants it hidden.
  const bool panelOpen = hasChildNamed(getParent(), AppView::kName) || hasChildNamed(getParent(), "tuichu_view") ||
                         hasChildNamed(scene, AppView::kName) || hasChildNamed(scene, "tuichu_view");
  if (!panelOpen) SDKManager::getInstance()->showBanner();
  _freeze.thaw();
  BaseView::onExit();
}

void CaiNiXiHuanView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("apps/app_zhanshi_shu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
  Node* s = slots();
  if (Sprite* spin = promo::makeSpinner()) {
    ui->addChild(spin);
    spin->setOpacity(155);
    // The spinner starts on the first slot, where the first picture is awaited; all slots stay
    // hidden until addIcon reaches them.
    if (s && !s->getChildren().empty()) promo::placeOn(spin, s->getChildren().front());
  }
  if (s)
    for (Node* c : s->getChildren()) c->setVisible(false);
  if (AppManager::getInstance()->huoBaoReady) {
    getHttp();
  } else {
    Action* poll = RepeatForever::create(later(0.1, [this] { getHttp(); }));
    poll->setTag(kPollTag);
    runAction(poll);
  }
  const float w = Director::getInstance()->getWinSize().width;
  setPositionX(-w);
  runAction(EaseBackOut::create(MoveTo::create(0.5, Vec2(0, 0))));
}

void CaiNiXiHuanView::getHttp() {
  AppManager* apps = AppManager::getInstance();
  if (!apps->huoBaoReady) return;
  // Stopped before filling, as another poll would rebuild the pool in the middle of the chain and
  // let an app appear twice.
  stopActionByTag(kPollTag);
  pool.clear();
  for (int i = 0; i < static_cast<int>(apps->huoBaoApps.size()); ++i) pool.push_back(i);
  addIcon();
}

// Draws without putting back, so no index comes twice. With pool {0, 1, 2, 3} and a random 10, r
// is 10 % 4 = 2: it returns 2 and leaves {0, 1, 3}. The empty test also avoids a division by zero.
int CaiNiXiHuanView::getSuiJiShu() {
  if (pool.empty()) return -1;
  const size_t r = static_cast<size_t>(gameRand()) % pool.size();
  const int v = pool[r];
  pool.erase(pool.begin() + static_cast<long>(r));
  return v;
}

void CaiNiXiHuanView::addIcon() {
  AppManager* apps = AppManager::getInstance();
  Node* s = slots();
  const int k = filled;
  // Ends at whichever runs out first: with 5 slots and 3 apps the fourth call finds 3 < 4 and
  // hides the spinner.
  if (!s || k >= static_cast<int>(s->getChildrenCount()) || static_cast<int>(apps->huoBaoApps.size()) < k + 1) {
    if (Node* spin = spinner()) spin->setVisible(false);
    return;
  }
  // Advanced before the slot is filled, since the call below may re-enter this method at once when
  // the picture is there.
  filled = k + 1;
  current = getSuiJiShu();
  if (current == -1) return;
  addIcon(s->getChildren()[static_cast<size_t>(k)], current);
}

void CaiNiXiHuanView::addIcon(Node* slot, int index) {
  if (!slot) return;
  AppManager* apps = AppManager::getInstance();
  if (index < 0 || index >= static_cast<int>(apps->huoBaoApps.size())) return;
  const APP_TYPE& app = apps->huoBaoApps[static_cast<size_t>(index)];
  // The slot appears with its name straight away and gets the picture later, unlike in AppView,
  // where a slot stays hidden until then.
  slot->setVisible(true);
  slot->setColor(Color3B{255, 255, 255});
  if (auto* label = dynamic_cast<Label*>(slot->getChildByName("name"))) label->setString(app.app_name);
  slot->setName(app.app_name);
  _slots.set(slot, APPLIST_HUOBAO, index);
  if (app.image || app.noIcon) {
    if (Node* spin = spinner()) spin->setVisible(false);
    promo::addPicture(slot, app, 0);
    addIcon();
    return;
  }
  if (Node* spin = spinner()) {
    spin->setVisible(true);
    promo::placeOn(spin, slot);
  }
  apps->addPngHttp3(index);
  WeakRef<Node> weakSlot(slot);
  // Repeats with the same index, so waiting for a picture does not use up another draw from the
  // pool.
  runAction(later(0.01, [this, weakSlot, index] {
    if (Node* sl = weakSlot.get()) addIcon(sl, index);
  }));
}

bool CaiNiXiHuanView::onTouchBegan(Touch* touch, Event*) {
  if (!touchOn) return false;
  // Cleared first, so that a touch which hits nothing does not act on the node of the touch
  // before. Such a touch is still claimed, and onTouchEnded ignores it.
  setClickNode(nullptr);
  const Vec2 p = touch->getLocation();
  if (Node* s = slots()) {
    for (Node* slot : s->getChildren()) {
      if (getIsClickNode(slot, p)) {
        setClickNode(slot);
        return true;
      }
    }
  }
  Node* bg = getUINode() ? getUINode()->getChildByName("bg") : nullptr;
  for (const char* name : {"btn_more", "btn_close"}) {
    Node* button = bg ? bg->getChildByName(name) : nullptr;
    if (getIsClickNode(button, p)) {
      setClickNode(button);
      break;
    }
  }
  return true;
}

void CaiNiXiHuanView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  // A filled slot is named after its app, so slots are told by their parent's name. Testing this
  // first also keeps an app's name from being taken for a button's.
  if (click->getParent() && click->getParent()->getName() == "kuang_root") {
    _slots.open(click);
    return;
  }
  if (click->getName() == "btn_close") {
    touchOn = false;
    const float w = Director::getInstance()->getWinSize().width;
    runAction(Sequence::create(EaseBackIn::create(MoveTo::create(0.5, Vec2(w, 0))), RemoveSelf::create()));
  } else if (click->getName() == "btn_more") {
    // The popup stays open under the new panel, and its level stays frozen.
    if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(AppView::create());
  }
}
