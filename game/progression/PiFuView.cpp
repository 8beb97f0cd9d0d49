/*
 * Drives the skin popup: it loads the layout, paints each cell from its chapter's skin record and
 * turns taps into buying, using or page turns. A touch goes through two steps: onTouchBegan only
 * picks a node, and onTouchEnded acts on that node's name. What a tap on a picture does depends on
 * the lock and price nodes that changeXinXi last showed or hid, so a changed record needs a new
 * changeXinXi before the next tap. The view's own opacity doubles as the lock during a page turn,
 * and the shared tutorial index narrows what can be touched.
 */
#include "progression/PiFuView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "progression/PiFuKaiSuoView.h"
#include "progression/PiFuManager.h"
#include "progression/PiFuXiangQingView.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

// Passes null through, so lookups can be nested and a node absent from the layout ends as null
// instead of a bad call.
Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
XinShouManager* xinShou() { return XinShouManager::getInstance(); }
int skinIndex() { return xinShou()->getPiFuXinShouIndex(); }
// A page child named "zhangjie" is skipped by both the repaint and the touch search; every other
// child of a page is treated as a cell.
bool isCell(const Node* n) { return n->getName() != "zhangjie"; }

}  // namespace

int PiFuView::getCellZhangJie(const Node* cell) {
  if (!cell) return 1;
  const std::string& name = cell->getName();
  // Whole names are compared, so "pifu3" gives 3 while "pifu6" or "pifu31" falls through to 1.
  for (int d = 2; d <= 5; ++d)
    if (name == "pifu" + std::to_string(d)) return d;
  return 1;
}

Node* PiFuView::pages() const { return child(getUINode(), "pifu"); }

Node* PiFuView::getXinShouCell() const {
  // The page is named like the cell, so the cell is looked for among the
  // page's children by name and tag.
  Node* page = child(pages(), "pifu1");
  if (!page) return nullptr;
  for (Node* cell : page->getChildren())
    if (cell->getName() == "pifu1" && cell->getTag() == 2) return cell;
  return nullptr;
}

void PiFuView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/pifu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  currentYe = 1;
  // Noted once, before the delayed step can move the index. onTouchBegan wants this flag and the
  // live index together, so a popup opened at 36 keeps normal touches even if the index enters the
  // range later.
  const int index = skinIndex();
  _xinShou = index >= 37 && index <= 40;
  addInit();
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([this] { addXinShou(); })));
}

void PiFuView::addInit() {
  // Pages are matched by tag, not by name or order: the one whose tag equals currentYe shows and
  // the rest hide.
  if (Node* p = pages())
    for (Node* page : p->getChildren()) page->setVisible(page->getTag() == currentYe);
  changeXinXi();
}

// A cell's name gives its chapter d and its tag gives its level t. With two chapters open and
// chapter 2 at level 1, its cell 1 shows the use button, cell 2 shows price2 and cell 3 shows
// price3, while the cells of chapters 3 to 5 show the lock.
void PiFuView::changeXinXi() {
  Node* p = pages();
  if (!p) return;
  PiFuManager* skins = PiFuManager::getInstance();
  const int open = ZhengJieManager::getInstance()->getZhangJie();
  for (Node* page : p->getChildren()) {
    for (Node* cell : page->getChildren()) {
      if (!isCell(cell)) continue;
      const int d = getCellZhangJie(cell);
      const int t = cell->getTag();
      const PIFU_TYPE r = skins->getPiFu(d);
      Node* price = child(cell, "jiage");
      auto* shiyong = dynamic_cast<Sprite*>(child(cell, "shiyong"));
      Node* lock = child(cell, "suo");
      auto* icon = dynamic_cast<Sprite*>(child(cell, "icon"));
      // The price text is the first child of "jiage". Level 1 has no price in the record and reads
      // "0".
      if (price && !price->getChildren().empty())
        if (auto* label = dynamic_cast<Label*>(price->getChildren().front()))
          label->setString(t == 1 ? "0" : std::to_string(t == 2 ? r.price2 : r.price3));
      // A locked chapter hides both price and use button, which leaves the lock as the one thing
      // onIcon can react to. Only this branch sets a picture; an open cell keeps the one it has.
      if (d > open) {
        if (lock) lock->setVisible(true);
        if (price) price->setVisible(false);
        if (shiyong) shiyong->setVisible(false);
        if (icon) icon->setTexture("PNG/zhuye/pifu/tu_hui/" + std::to_string(d) + "_" + std::to_string(t) + ".png");
      } else {
        if (lock) lock->setVisible(false);
        // Owning a level means owning all below it, as dengji is the highest one bought. Price and
        // use button are exact opposites here, and onIcon relies on that to tell a cell for sale
        // from an owned one.
        const bool owned = r.dengji >= t;
        if (price) price->setVisible(!owned);
        if (shiyong) {
          shiyong->setVisible(owned);
          // One level per chapter is in use, so at most one cell of a chapter gets the in-use
          // picture.
          if (owned) shiyong->setTexture(t == r.shiyong ? kInUseImage : kUseImage);
        }
      }
      if (skins->getIsPiFuNew() && d == open) EffectManager::getInstance()->addNewFloag(icon, 1.5f, 1.5f);
    }
  }
}

void PiFuView::addFanYe(bool next) {
  // 254 looks the same as 255 but makes onTouchBegan refuse touches until the turn ends.
  setOpacity(kBusyOpacity);
  const char* file = next ? "kvt_csb/pifu_fan1_animate.csb" : "kvt_csb/pifu_fan2_animate.csb";
  Node* anim = ReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, false, 680, 1210);
  Node* ui = getUINode();
  // Without the animation no later step would restore the opacity, so it is put back here;
  // otherwise the popup would stay deaf to touches, "close" included.
  if (!anim || !ui) {
    setOpacity(255);
    return;
  }
  ui->addChild(anim);
  // The steps run later, when the popup or the animation may already be gone, so each is reached
  // through a weak reference and tested first.
  WeakRef<PiFuView> self(this);
  WeakRef<Node> weakAnim(anim);
  // The pages swap 0.3 s in, under the running animation, and the end step follows 0.2 s after
  // that. currentYe is read when the step runs, not when it is queued.
  anim->runAction(Sequence::create(DelayTime::create(kTurnSwitch), CallFunc::create([self] {
                                     PiFuView* v = self.get();
                                     if (!v || !v->pages()) return;
                                     for (Node* page : v->pages()->getChildren())
                                       page->setVisible(page->getTag() == v->currentYe);
                                   }),
                                   DelayTime::create(kTurnEnd), CallFunc::create([self, weakAnim] {
                                     if (PiFuView* v = self.get()) v->setOpacity(255);
                                     if (Node* a = weakAnim.get()) a->removeFromParent();
                                   })));
}

void PiFuView::addFanYeAnNiu() {
  // Reads currentYe after the move: page 1 offers only "xiayiye", page 2 both buttons, page 3 only
  // "shangyiye".
  if (Node* back = child(getUINode(), "shangyiye")) back->setVisible(currentYe > 1);
  if (Node* next = child(getUINode(), "xiayiye")) next->setVisible(currentYe < kPageNum);
}

// Reached in two ways: from onRun's delay, for the step at 37, and from the buy popup once it has
// closed, for the step at 40. The index is read again for the second test, so the move to 38 can't
// trigger both.
void PiFuView::addXinShou() {
  if (skinIndex() == 37) {
    xinShou()->setPiFuXinShouIndex(38);
    xinShou()->addStepPiFu(child(getXinShouCell(), "icon"));
  }
  if (skinIndex() == 40) xinShou()->addStepPiFu(child(getUINode(), "close"));
}

bool PiFuView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  if (getOpacity() != 255) return true;  // a page turns
  const Vec2 p = touch->getLocation();
  const int index = skinIndex();
  // At 37 the hint is still to come and at 39 the step belongs to the buy popup, so for those two
  // no node is named here.
  if (_xinShou && index >= 37 && index <= 40) {
    Node* only = nullptr;
    if (index == 38) only = child(getXinShouCell(), "icon");
    else if (index == 40) only = child(getUINode(), "close");
    if (getIsClickNode(only, p)) setClickNode(only);
    return true;
  }
  for (const char* name : {"close", "shangyiye", "xiayiye"}) {
    Node* n = child(getUINode(), name);
    if (getIsClickNode(n, p)) {
      setClickNode(n);
      return true;
    }
  }
  Node* all = pages();
  if (!all) return true;
  for (Node* page : all->getChildren()) {
    for (Node* cell : page->getChildren()) {
      if (!isCell(cell)) continue;
      // The use button is tried before the picture, so it wins where the two overlap.
      for (const char* name : {"shiyong", "icon"}) {
        Node* n = child(cell, name);
        if (getIsClickNode(n, p)) {
          setClickNode(n);
          return true;
        }
      }
    }
  }
  return true;
}

void PiFuView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  setClickNode(nullptr);
  // Holds the node through the handler: `name` refers into it, and the close branch removes the
  // popup that contains it.
  RefPtr<Node> keep(node);
  SoundManager::getInstance()->playClickToolDouDou();
  const std::string& name = node->getName();
  if (name == "icon") {
    onIcon(node);
  } else if (name == "shiyong") {
    onShiYong(node);
  } else if (name == "shangyiye") {
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    // The limit is checked before the move, and currentYe moves before addFanYe, which shows
    // whatever page currentYe then names.
    if (currentYe < 2) return;
    --currentYe;
    addFanYe(false);
    addFanYeAnNiu();
  } else if (name == "xiayiye") {
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    if (currentYe > kPageNum - 1) return;
    ++currentYe;
    addFanYe(true);
    addFanYeAnNiu();
  } else if (name == "close") {
    XinShouManager* x = xinShou();
    // Closing at 40 is the tutorial's last step; 41 lies outside the range tested by the touch
    // code, and saving it makes the end last.
    if (x->getPiFuXinShouIndex() == 40) {
      x->setPiFuXinShouIndex(41);
      x->removeQuan();
      LocalManager::getInstance()->writeLocal_XinShou2();
    }
    if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()))
      if (chapter->xinXiView) chapter->xinXiView->addChengJiuNew(false);
    UiLayer::getInstance()->removeSUINode(this);
  }
}

void PiFuView::onIcon(Node* icon) {
  if (skinIndex() == 38) xinShou()->removeQuan();
  Node* cell = icon->getParent();
  if (!cell) return;
  const int d = getCellZhangJie(cell);
  const int t = cell->getTag();
  Node* lock = child(cell, "suo");
  Node* price = child(cell, "jiage");
  // An owned cell has neither lock nor price visible, so a tap on its picture opens nothing.
  if (lock && lock->isVisible()) {
    PiFuKaiSuoView* hint = PiFuKaiSuoView::create();
    if (hint) hint->addKaiQi(d);
    UiLayer::getInstance()->addSUINode(hint);
  } else if (price && price->isVisible()) {
    // The buy sells the next level only, so only that level's cell opens it;
    // a later one says that the level before it comes first.
    if (t != PiFuManager::getInstance()->getPiFu(d).dengji + 1) {
      PiFuKaiSuoView* hint = PiFuKaiSuoView::create();
      if (hint) hint->addDengJi();
      UiLayer::getInstance()->addSUINode(hint);
      return;
    }
    PiFuXiangQingView* detail = PiFuXiangQingView::create();
    if (detail) detail->addXiangQing(d, t);
    // Added to this view rather than to UiLayer, because the buy popup finds its owner through
    // getParent() to repaint the cells and go on with the tutorial.
    addSUINode(detail);
  }
}

void PiFuView::onShiYong(Node* button) {
  Node* cell = button->getParent();
  if (!cell) return;
  const int d = getCellZhangJie(cell);
  // The record changes first; the chapter screen and the cells are refreshed after it, so the cell
  // used before gets its plain use button back.
  PiFuManager::getInstance()->changePiFuShiYong(d, cell->getTag());
  if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode())) chapter->addBj(false);
  changeXinXi();
  const Size win = Director::getInstance()->getWinSize();
  // The remainder plus 1 picks one of three particle files: a draw of 7 gives 7 % 3 + 1 = 2, so
  // "yanhua2.plist".
  ParManager::getInstance()->addParticle("PNG/zhuye/pifu/yanhua" + std::to_string(gameRand() % 3 + 1) + ".plist",
                                         Vec2(win.width / 2, win.height / 2));
  SoundManager::getInstance()->playEffect(kFireworksSound);
}
