/*
 * Builds the chapter screen and runs its zoom, page turns, level taps, achievements swap and
 * tutorial hooks. onRun loads the scene nodes, chooses pages or overlay, and fills the strip:
 * addIcon creates and tags the pages, addInit then finds them by tag and records the level buttons
 * in _buttons, which the touch and tutorial code read. onTouchBegan only chooses a node and
 * onTouchEnded acts on it. A page turn changes currentPage first, then turnPage stores and saves
 * it and slides the strip. Delayed steps hold the view by WeakRef and do nothing once it is gone.
 */
#include "progression/ZhangJieView.h"

#include <algorithm>
#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "level/GuanKaManager.h"
#include "level/KaiShiView.h"
#include "platform/SDKManager.h"
#include "progression/PiFuManager.h"
#include "progression/ShengJiView.h"
#include "progression/ZhangJieOpenView.h"
#include "progression/ZhangJieTongGuanView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/ChengJiuView.h"
#include "shell/DataManager.h"
#include "shell/EffectManager.h"
#include "shell/LocalManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

// Marks the strip's slide, so that turnPage can stop a slide still under way.
constexpr int kStripActionTag = 3104;
constexpr const char* kBlurName = "mohu_node";
constexpr const char* kChengJiuViewName = "chengjiu_view";

XinShouManager* xinShou() { return XinShouManager::getInstance(); }
int mainIndex() { return xinShou()->getXinShouIndex(); }

Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

// A value of 1 or less shares one picture across the chapters; a higher one has a picture per
// chapter, so chapter 2 with 3 in use gives bj_2_3.png.
std::string backgroundOf(int chapter) {
  const int s = PiFuManager::getInstance()->getPiFu(chapter).shiyong;
  if (s > 1) return "PNG/zhuye/bj/bj_" + std::to_string(chapter) + "_" + std::to_string(s) + ".png";
  return "PNG/zhuye/bj/bj_0.png";
}

}  // namespace

// --- building ---------------------------------------------------------------

void ZhangJieView::onRun() {
  // Before anything reads the index: a tutorial level left or lost after
  // its lessons sends the tutorial back to that level's button, not on to
  // the next level's, which is still locked.
  const GuanKaManager* guanKa = GuanKaManager::getInstance();
  // The last argument is true while the open flag is still unset. It has to be read here, before
  // the overlay branch further down sets the flag and makes a first visit look like a later one.
  const int fitted = XinShouManager::indexForLevelsPassed(mainIndex(), guanKa->getGuanKa(1).passed,
                                                          guanKa->getGuanKa(2).passed,
                                                          !DataManager::getInstance()->getZhangJieOpen());
  if (fitted != mainIndex()) xinShou()->setXinShouIndex(fitted);

  // The z orders stack the screen: this background at -2, the blur of addZhangJie at -1, the pages
  // at 0 and the HUD at kHudZ.
  Node* bg = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1210);
  addChild(bg, -2);
  setUIBgNode(bg);
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);

  xinXiView = ZhangJieXinXiView::create();
  if (xinXiView) {
    addChild(xinXiView, kHudZ);
    xinXiView->setPositionY(-static_cast<float>(SDKManager::getInstance()->getBannerHeight()));
  }
  openView = ZhangJieOpenView::create();
  if (openView) addChild(openView);

  const int index = mainIndex();
  // Steps 5 to 29 go straight to the pages even when the flag is unset. This branch leaves the
  // flag as it was; only the overlay branch sets it.
  if (DataManager::getInstance()->getZhangJieOpen() || (index >= 5 && index <= 29)) {
    addZhangJie();
  } else {
    // With the scale already 0, the shrinking in removeZhangJie has nothing to show. What counts
    // here is its callback, which brings up the overlay after 0.5 s.
    ui->setScale(0);
    removeZhangJie();
    DataManager::getInstance()->setZhangJieOpen(true);
  }

  // Pages are found by tags 1 to 5, so a stored value outside that range is pulled to the nearest
  // page. addInit and addFanYeAnNiu read currentPage, so it is set before them.
  currentPage = std::clamp(ZhengJieManager::getInstance()->getCurrentZhangJie(), 1, kPageNum);
  addBj(false);
  // Must run before addInit, which looks the pages up by the tags given here and skips a page it
  // cannot find.
  addIcon();
  addInit();
  addFanYeAnNiu();

  WeakRef<ZhangJieView> self(this);
  runAction(Sequence::create(DelayTime::create(kAutoTurnDelay), CallFunc::create([self] {
                               if (ZhangJieView* v = self.get()) {
                                 v->addFaYeAuto();
                                 v->addXinShou();
                               }
                             }),
                             DelayTime::create(kTongGuanDelay), CallFunc::create([self] {
                               if (ZhangJieView* v = self.get()) v->addTongGuan();
                             })));
}

Node* ZhangJieView::strip() const { return child(getUINode(), "zhangjie"); }

// Null when the strip is missing or addIcon has not yet created the page.
Node* ZhangJieView::page(int p) const {
  Node* s = strip();
  return s ? s->getChildByTag(p) : nullptr;
}

// _buttons is empty until addInit has run, so the size check also answers early calls with null. A
// slot that was never filled, or whose sprite is gone, gives null as well.
Sprite* ZhangJieView::getGuanKaButton(int id) const {
  if (id < 1 || id > static_cast<int>(_buttons.size())) return nullptr;
  return _buttons[static_cast<size_t>(id - 1)].get();
}

// Page p sits at (p - 1) * 680 inside the strip, so page 3 is at 1360. Moving the strip to (1 - p)
// * 680, here -1360, brings that page to x 0; addInit and turnPage both rely on this.
void ZhangJieView::addIcon() {
  Node* s = strip();
  if (!s) return;
  const int open = ZhengJieManager::getInstance()->getZhangJie();
  for (int p = 1; p <= kPageNum; ++p) {
    Node* pg = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie_icon.csb", ALIGN_NONE, SCALE_NONE, 680, 1210);
    s->addChild(pg);
    pg->setTag(p);
    pg->setPositionX((p - 1) * kPageWidth);
    Node* frame = child(pg, "dikuang");
    // Chapters past the unlocked count share the locked picture: with 2 unlocked, pages 3 to 5
    // show it.
    if (auto* icon = dynamic_cast<Sprite*>(child(frame, "icon")))
      icon->setTexture(p <= open ? "PNG/zhuye/zhangjiekuang/tupian_z" + std::to_string(p) + ".png" : kLockedPicture);
    if (auto* title = dynamic_cast<Sprite*>(child(frame, "zhuangjie")))
      title->setTexture("PNG/zhuye/zhangjiekuang/zhuangjie_" + std::to_string(p) + ".png");
  }
}

// Dresses each level button as passed, frontier or locked and records it in _buttons. A missing
// page, row or sprite leaves its slots null and does not stop the others.
void ZhangJieView::addInit() {
  Node* s = strip();
  if (!s) return;
  GuanKaManager* guanKa = GuanKaManager::getInstance();
  const int frontier = guanKa->getTongGuanGuanKa().id;
  // Sizes the table for all 50 levels and empties it first, so slots that find no button read as
  // null.
  _buttons.assign(kPageNum * kLevelsPerPage, WeakRef<Sprite>());
  for (int p = 1; p <= kPageNum; ++p) {
    Node* pg = page(p);
    if (!pg) continue;
    pg->setVisible(p == currentPage);
    Node* row = child(pg, "guanka");
    if (!row) continue;
    // The order of the children in the scene file decides the level numbers; moving a button there
    // renumbers it.
    const auto& buttons = row->getChildren();
    for (size_t i = 0; i < buttons.size() && i < static_cast<size_t>(kLevelsPerPage); ++i) {
      auto* button = dynamic_cast<Sprite*>(buttons[i]);
      if (!button) continue;
      // Page 2 with i = 0 gives 20 + 0 - 9 = 11, and with i = 9 gives 20. The slot is one less
      // than the id, so level 11 is kept at index 10.
      const int id = p * 10 + static_cast<int>(i) - 9;
      button->setTag(id);
      _buttons[static_cast<size_t>(id - 1)] = button;
      const auto& parts = button->getChildren();
      // The number label has to be the button's first child. Without it the button still works,
      // only unnumbered.
      auto* number = parts.empty() ? nullptr : dynamic_cast<Label*>(parts[0]);
      if (number) number->setString(std::to_string(id));
      // A passed level keeps the picture the scene file gave it; the other two states replace it.
      if (guanKa->getGuanKa(id).passed) {
        button->setOpacity(255);
      } else if (id == frontier) {
        button->setTexture(kFrontierImage);
        button->setOpacity(255);
        if (guanKa->getIsNewGuanKa()) EffectManager::getInstance()->addNewFloag(button, 1.9f, 1.9f);
      } else {
        button->setTexture(kLockedImage);
        if (number) number->setVisible(false);
        // Raised to 2 so that the button's second child stays above the lock, which is added at 1.
        if (parts.size() > 1) parts[1]->setLocalZOrder(2);
        if (Sprite* lock = Sprite::create(kLockImage)) {
          lock->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
          lock->setScale(0.5f);
          button->addChild(lock, 1);
        }
        // onGuanKa tells a locked button by this value alone, so a fade or effect that changes a
        // level button's own opacity would also change whether it can be played.
        button->setOpacity(kLockedOpacity);
      }
    }
  }
  // Placed without an action, so the screen opens with the current page already in position.
  s->setPositionX((1 - currentPage) * kPageWidth);
}

// Without animation the present sprite just changes its texture; with it, a new sprite fades in
// over the old one. The chapter is read from ZhengJieManager, not from currentPage, so turnPage
// has to store the new page there before calling this.
void ZhangJieView::addBj(bool animate) {
  Node* bg = getUIBgNode();
  if (!bg) return;
  const std::string path = backgroundOf(ZhengJieManager::getInstance()->getCurrentZhangJie());
  // The sprite shown now, rather than the first child: after a cross-fade
  // the first child may be one that is fading out.
  if (!_bj && !bg->getChildren().empty()) _bj = dynamic_cast<Sprite*>(bg->getChildren().front());
  Sprite* current = _bj.get();
  if (!animate) {
    if (current) current->setTexture(path);
    return;
  }
  // Stopping its actions ends a fade-in that may still be running, which would otherwise work
  // against the fade-out. The sprite removes itself after 0.4 s.
  if (current) {
    current->stopAllActions();
    current->runAction(Sequence::create(FadeTo::create(0.4, 0), RemoveSelf::create()));
  }
  // Emptied before the next sprite is made: if its picture cannot be loaded, _bj does not go on
  // naming the sprite that is fading out.
  _bj.reset(nullptr);
  if (Sprite* next = Sprite::create(path)) {
    // The middle of the 680 x 1210 layout.
    next->setPosition(340, 605);
    next->setOpacity(0);
    bg->addChild(next);
    next->runAction(FadeTo::create(0.4, 255));
    _bj = next;
  }
}

// --- zoom -------------------------------------------------------------------

void ZhangJieView::addZhangJie() {
  // Brings the pages in: the overlay is hidden at once, the pages grow from 0 to their fitted
  // scale in 0.5 s, and the blur fades in behind them over the same time. removeZhangJie undoes
  // all three.
  if (openView) openView->setVisible(false);
  Node* ui = getUINode();
  if (!ui) return;
  WeakRef<ZhangJieView> self(this);
  ui->setScale(0);
  ui->runAction(Sequence::create(
      EaseBackOut::create(ScaleTo::create(0.5, ScreenManager::getInstance()->getScreenSmallScale(680, 1210))),
      CallFunc::create([self] {
        // The hint for level 1 waits for the end of the zoom, because until then its button is
        // still changing size and place. The step is read at that moment, not when the zoom
        // starts.
        ZhangJieView* v = self.get();
        if (v && mainIndex() == 1) xinShou()->addStep(v->getGuanKaButton(1), nullptr);
      })));
  if (Sprite* blur = Sprite::create(kBlurImage)) {
    const Size win = Director::getInstance()->getWinSize();
    blur->setPosition(win.width / 2, win.height / 2);
    // removeZhangJie finds the blur again by this name.
    blur->setName(kBlurName);
    blur->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1210));
    blur->setOpacity(0);
    addChild(blur, -1);
    blur->runAction(FadeTo::create(0.5, 255));
  }
}

// The overlay appears only from the callback, after the pages have shrunk away, so the two are not
// on screen together. The blur fades on its own and is skipped when there is none, as on the first
// build.
void ZhangJieView::removeZhangJie() {
  if (Node* ui = getUINode()) {
    WeakRef<ZhangJieView> self(this);
    ui->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5, 0.0f)), CallFunc::create([self] {
                                     ZhangJieView* v = self.get();
                                     if (v && v->openView) v->openView->setVisible(true);
                                   })));
  }
  if (Node* blur = getChildByName(kBlurName)) blur->runAction(Sequence::create(FadeTo::create(0.5, 0), RemoveSelf::create()));
}

// --- pages ------------------------------------------------------------------

void ZhangJieView::addFanYeAnNiu() {
  // Has to follow a change of currentPage. Page 1 loses the back arrow and page 5 the next arrow.
  if (Node* back = child(getUINode(), "shangyiye")) back->setVisible(currentPage > 1);
  if (Node* next = child(getUINode(), "xiayiye")) next->setVisible(currentPage < kPageNum);
}

// The page being left is worked out from the one already entered: with currentPage at 3, forward
// turns from 2 to 3 and back turns from 4 to 3.
void ZhangJieView::addFanYe(bool forward) { turnPage(forward ? currentPage - 1 : currentPage + 1, currentPage); }

// Fades the two pages over each other while the strip slides. Touch goes off first and comes back
// when the slide ends, or at once when there is no strip to slide; a new way out of this method
// has to switch it on as well.
void ZhangJieView::turnPage(int from, int to) {
  clearEvent(true);
  if (Node* shown = page(to)) {
    // Also stops the Hide of an earlier turn away from this page, which would otherwise make it
    // vanish after it has come back.
    shown->stopAllActions();
    shown->setVisible(true);
    shown->setOpacity(0);
    shown->runAction(FadeTo::create(kTurnTime, 255));
  }
  // When from and to are the same page, fading it out here would cancel the fade-in just started
  // and leave the screen empty.
  if (Node* old = page(from); old && from != to) {
    old->stopAllActions();
    old->setVisible(true);
    old->setOpacity(255);
    // Hidden once faded, so nothing of it can be hit from off the screen.
    old->runAction(Sequence::create(FadeTo::create(kTurnTime, 0), Hide::create()));
  }
  // Stored first, because the save writes this value and addBj chooses its picture by it.
  ZhengJieManager::getInstance()->setCurrentZhangJie(to);
  LocalManager::getInstance()->writeLocal_ZhangJie();
  addBj(true);
  Node* s = strip();
  if (!s) {
    clearEvent(false);
    return;
  }
  // To the page's place rather than one page on from wherever the strip is:
  // a turn that starts while another still moves lands on its page too.
  s->stopActionByTag(kStripActionTag);
  WeakRef<ZhangJieView> self(this);
  // Touch comes back when this slide ends. A slide stopped above loses its callback with it, so it
  // cannot switch touch on too early.
  Action* move = s->runAction(Sequence::create(MoveTo::create(kTurnTime, Vec2((1 - to) * kPageWidth, s->getPositionY())),
                                               CallFunc::create([self] {
                                                 if (ZhangJieView* v = self.get()) v->clearEvent(false);
                                               })));
  if (move) move->setTag(kStripActionTag);
}

// Does nothing unless the new-chapter flag is up, and takes the flag down at the end, so one
// opened chapter gives one automatic turn.
void ZhangJieView::addFaYeAuto() {
  ZhengJieManager* z = ZhengJieManager::getInstance();
  if (!z->getIsZhangJieNew()) return;
  // The page of the newest open chapter, wherever the player turned to
  // meanwhile; never past the last page.
  const int target = std::clamp(z->getZhangJie(), 1, kPageNum);
  if (target != currentPage) {
    const int from = currentPage;
    currentPage = target;
    // Calls turnPage directly because the jump may span several pages, such as 1 to 4, while
    // addFanYe assumes neighbours.
    turnPage(from, target);
    addFanYeAnNiu();
  }
  Node* frame = child(page(currentPage), "dikuang");
  Node* icon = child(frame, "icon");
  if (frame && icon) {
    // The frame's own icon already has the chapter's picture from addIcon. A locked picture is
    // laid over it, waits 0.3 s, the length of a page turn, and then fades, so the chapter seems
    // to unlock before the player's eyes.
    if (Sprite* locked = Sprite::create(kLockedPicture)) {
      locked->setPosition(icon->getPosition());
      frame->addChild(locked);
      locked->runAction(Sequence::create(DelayTime::create(0.3), FadeTo::create(0.5, 0)));
    }
  }
  z->setIsZhangJieNew(false);
}

// --- touch ------------------------------------------------------------------

bool ZhangJieView::onTouchBegan(Touch* touch, Event*) {
  // Cleared first, so a touch that is refused below cannot leave an earlier choice for
  // onTouchEnded.
  setClickNode(nullptr);
  const Vec2 p = touch->getLocation();
  const int index = mainIndex();
  // Up to step 29 the arrows, the close button and the other levels cannot be chosen. Steps 1, 11
  // and 23 offer levels 1, 2 and 3; the remaining steps leave only at 0 and so have no button to
  // offer.
  if (index <= 29) {
    int only = 0;
    if (index == 1) only = 1;
    else if (index == 11) only = 2;
    else if (index == 23) only = 3;
    Node* button = only ? getGuanKaButton(only) : nullptr;
    if (!getIsClickNode(button, p)) return false;
    setClickNode(button);
    return true;
  }
  XinShouManager* x = xinShou();
  // addXinShou sets these values when it points at a HUD button. While one of them stands, nothing
  // on the pages can be chosen.
  if (x->getRenWuXinShouIndex() == 32 || x->getPiFuXinShouIndex() == 37 || x->getDiErZhangXinShouIndex() == 46)
    return false;
  for (const char* name : {"xiayiye", "shangyiye"}) {
    Node* n = child(getUINode(), name);
    if (getIsClickNode(n, p)) {
      setClickNode(n);
      return true;
    }
  }
  // Locked buttons are taken as well, since onGuanKa answers them with the error sound.
  for (const WeakRef<Sprite>& b : _buttons) {
    if (getIsClickNode(b.get(), p)) {
      setClickNode(b.get());
      return true;
    }
  }
  Node* close = child(getUINode(), "close");
  if (getIsClickNode(close, p)) {
    setClickNode(close);
    return true;
  }
  return false;
}

void ZhangJieView::onTouchEnded(Touch*, Event*) {
  // keep holds a reference until the method returns, so node and the name borrowed from it stay
  // valid even if a handler removes the node from the scene.
  const RefPtr<Node> keep = pressClickNode();
  Node* node = keep.get();
  if (!node) return;
  const std::string& name = node->getName();
  if (name == "xiayiye") {
    // The limit is checked before currentPage moves, and currentPage moves before addFanYe, which
    // derives the old page from the new one.
    if (currentPage >= kPageNum) return;
    ++currentPage;
    addFanYe(true);
    addFanYeAnNiu();
  } else if (name == "shangyiye") {
    if (currentPage <= 1) return;
    --currentPage;
    addFanYe(false);
    addFanYeAnNiu();
  } else if (node->getParent() && node->getParent()->getName() == "guanka") {
    // Level buttons are recognised by the name of their row, not by their own names.
    onGuanKa(node);
  } else if (name == "close") {
    removeZhangJie();
  }
}

// Moves the tutorial on, refuses a locked level, then records the choice and opens the level
// popup.
void ZhangJieView::onGuanKa(Node* button) {
  XinShouManager* x = xinShou();
  // Read once, so one tap advances one step at most: 1 to 2, 11 to 12 or 23 to 24, taking the hint
  // away each time.
  const int index = x->getXinShouIndex();
  if (index == 1) {
    SDKManager::getInstance()->addFireBaseEvent("xinshou1_dianjiguanka");
    x->setXinShouIndex(2);
    x->removeQuan();
  } else if (index == 11) {
    SDKManager::getInstance()->addFireBaseEvent("xinshou3_dianjiguanka");
    x->setXinShouIndex(12);
    x->removeQuan();
  } else if (index == 23) {
    x->setXinShouIndex(24);
    x->removeQuan();
  }
  // Locked buttons stand at 254, so they stop here with a sound and the chosen level stays as it
  // was.
  if (button->getOpacity() != 255) {
    SoundManager::getInstance()->playAddError();
    return;
  }
  GuanKaManager* guanKa = GuanKaManager::getInstance();
  const int id = button->getTag();
  // Only a tap on the frontier ends its new state. With level 7 new, replaying level 3 leaves the
  // badge for the next build of this screen.
  if (id == guanKa->getTongGuanGuanKa().id && guanKa->getIsNewGuanKa()) guanKa->setIsNewGuanKa(false);
  // Set before openKaiShi, which passes no level to the popup.
  guanKa->setXuanZeGuanKa(id);
  openKaiShi();
  // From step 30 on, ShengJiView is added after the start popup. The one exception needs both
  // conditions: level 22 with the index at 42. Another level at 42 still gets the view.
  if (x->getXinShouIndex() >= 30 && !(id == 22 && x->getTiaoJianXinShouIndex() == 42))
    UiLayer::getInstance()->addSUINode(ShengJiView::create());
}

void ZhangJieView::openKaiShi() { UiLayer::getInstance()->addSUINode(KaiShiView::create()); }

// --- achievements -----------------------------------------------------------

BaseView* ZhangJieView::createChengJiuView() { return ChengJiuView::create(); }

// The delays add up: at 1 s the pages give way to the wall, at 2 s touch returns, and at 4 s the
// tutorial may go on. The HUD is a view of its own, so its touch is switched off and on
// separately.
void ZhangJieView::addChengJiu() {
  EffectManager::getInstance()->addZhuanChang();
  clearEvent(true);
  if (xinXiView) xinXiView->clearEvent(true);
  WeakRef<ZhangJieView> self(this);
  runAction(Sequence::create(
      DelayTime::create(1), CallFunc::create([self] {
        ZhangJieView* v = self.get();
        if (!v) return;
        // The pages are hidden, not removed, so removeChengJiu can show the same ones again. The
        // wall itself is removed there, by its name.
        if (v->getUINode()) v->getUINode()->setVisible(false);
        if (BaseView* wall = v->createChengJiuView()) {
          wall->setName(kChengJiuViewName);
          v->addChild(wall);
        }
        if (v->xinXiView) v->xinXiView->showChengJiu(false);
      }),
      DelayTime::create(1), CallFunc::create([self] {
        ZhangJieView* v = self.get();
        if (!v) return;
        v->clearEvent(false);
        if (v->xinXiView) v->xinXiView->clearEvent(false);
        ChengJiuManager::getInstance()->setChengJiuNew(0);
      }),
      DelayTime::create(2), CallFunc::create([self] {
        ZhangJieView* v = self.get();
        // Checked when the 4 s are over, not at the tap, so the hint on the back button appears
        // only if the tutorial is still at step 8.
        if (!v || mainIndex() != 8) return;
        xinShou()->setXinShouIndex(9);
        if (v->xinXiView) xinShou()->addStep(v->xinXiView->getButton("fanhui"), nullptr);
      })));
}

// The way back from addChengJiu, with the swap at 1 s and touch again at 2 s.
void ZhangJieView::removeChengJiu() {
  EffectManager::getInstance()->addZhuanChang();
  clearEvent(true);
  if (xinXiView) xinXiView->clearEvent(true);
  WeakRef<ZhangJieView> self(this);
  runAction(Sequence::create(DelayTime::create(1), CallFunc::create([self] {
                               ZhangJieView* v = self.get();
                               if (!v) return;
                               if (v->getUINode()) v->getUINode()->setVisible(true);
                               v->removeChildByName(kChengJiuViewName);
                               if (v->xinXiView) v->xinXiView->showChengJiu(true);
                             }),
                             DelayTime::create(1), CallFunc::create([self] {
                               ZhangJieView* v = self.get();
                               if (!v) return;
                               v->clearEvent(false);
                               if (v->xinXiView) v->xinXiView->clearEvent(false);
                               // Moving to 11 before calling addXinShou makes that call point at
                               // level 2's button.
                               if (mainIndex() == 10) {
                                 xinShou()->setXinShouIndex(11);
                                 v->addXinShou();
                               }
                             })));
}

// --- tutorial and the all-cleared popup ---------------------------------------

void ZhangJieView::addXinShou() {
  // The checks are separate ifs, not an else chain, and each reads the index afresh. A step moved
  // on by one is therefore picked up by the next in the same call: 18 becomes 19 and gets its hint
  // at once, and likewise 22 and 23.
  XinShouManager* x = xinShou();
  Node* hud = xinXiView;
  auto hudButton = [this](const char* name) { return xinXiView ? xinXiView->getButton(name) : nullptr; };
  bool justSix = false;
  if (x->getXinShouIndex() == 0 && openView) x->addStep(child(openView->getUINode(), "open"), nullptr);
  if (x->getXinShouIndex() == 5) {
    x->setXinShouIndex(6);
    justSix = true;
  }
  if (x->getXinShouIndex() == 6) {
    WeakRef<ZhangJieView> self(this);
    // Waits 3 s when the step has just changed from 5 to 6, but 0.1 s when the screen was entered
    // at 6. The index is checked again inside, so if two such waits are pending only the first
    // moves on to 7.
    runAction(Sequence::create(DelayTime::create(justSix ? 3.0 : 0.1), CallFunc::create([self] {
                                 ZhangJieView* v = self.get();
                                 if (!v || mainIndex() != 6) return;
                                 xinShou()->setXinShouIndex(7);
                                 if (v->xinXiView) xinShou()->addStep(v->xinXiView->getButton("chengjiu"), nullptr);
                               })));
  }
  if (x->getXinShouIndex() == 11) x->addStep(getGuanKaButton(2), nullptr);
  if (x->getXinShouIndex() == 18) x->setXinShouIndex(19);
  if (x->getXinShouIndex() == 19) x->addStep(hudButton("caidan"), nullptr);
  if (x->getXinShouIndex() == 22) x->setXinShouIndex(23);
  if (x->getXinShouIndex() == 23) x->addStep(getGuanKaButton(3), nullptr);

  // The three lessons below wait for different frontiers, 4, 5 and 11, so one call starts one of
  // them at most. Each raises its own index as it starts, which keeps a later call from starting
  // it again.
  const int frontier = GuanKaManager::getInstance()->getTongGuanGuanKa().id;
  if (frontier == 4 && x->getRenWuXinShouIndex() == 31) {
    x->setRenWuXinShouIndex(32);
    x->addStepRenWu(hudButton("renwu"));
  }
  if (frontier == 5 && x->getPiFuXinShouIndex() == 36) {
    x->setPiFuXinShouIndex(37);
    x->addStepPiFu(hudButton("pifu"));
  }
  if (frontier == 11 && x->getDiErZhangXinShouIndex() == 45) {
    // Saved as finished before it shows, so it shows at most once even if
    // the app is closed while it is up.
    x->setDiErZhangXinShouIndex(47);
    LocalManager::getInstance()->writeLocal_XinShou2();
    // In memory the value goes back to 46, which onTouchBegan checks, so the pages stay blocked
    // through the 3 s wait and the hint while the save already says 47.
    x->setDiErZhangXinShouIndex(46);
    WeakRef<Node> weakHud(hud);
    // The HUD may be gone after 3 s, so it is held weakly and looked up again in the callback.
    runAction(Sequence::create(DelayTime::create(3), CallFunc::create([weakHud] {
                                 if (auto* h = dynamic_cast<ZhangJieXinXiView*>(weakHud.get()))
                                   xinShou()->addStepDiErZhang(h->getButton("pifu"));
                               })));
  }
}

// The flag goes down before the popup is added, so a later visit does not show it again.
void ZhangJieView::addTongGuan() {
  GuanKaManager* guanKa = GuanKaManager::getInstance();
  if (!guanKa->getIsTongGuan()) return;
  guanKa->setIsTongGuan(false);
  addSUINode(ZhangJieTongGuanView::create());
}
