/*
 * Runs a tutorial dialogue from its entrance to its removal. onRun loads the scene and sets it as
 * the UI node before anything else, because box and addAction find their nodes through it. A touch
 * that starts on the speech box is kept as the click node; its release starts the slide-out, and
 * the last step of that removes the view.
 */
#include "shell/XinShouDuiHuaView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "platform/LanguageManager.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/XinShouManager.h"

using namespace kvt;

Node* XinShouDuiHuaView::box() const {
  Node* ui = getUINode();
  return ui ? ui->getChildByName("duihua") : nullptr;
}

void XinShouDuiHuaView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_BOTTOM, SCALE_SMALL, 680, 1210);
  setUINode(ui);
  addChild(ui);
  addAction();
  if (LanguageManager::getInstance()->getCurrentLanguage() != LANGUAGE_ZHONGWEN) {
    Node* b = box();
    // A missing box or picture gives null here, and the swap is then skipped.
    if (auto* picture = dynamic_cast<Sprite*>(b ? b->getChildByName("duihua") : nullptr))
      picture->setTexture(kEnglishPicture);
  }
}

void XinShouDuiHuaView::addAction() {
  Node* ui = getUINode();
  if (!ui) return;
  if (Node* ren = ui->getChildByName("ren")) {
    ren->setPositionX(-500);
    ren->runAction(EaseBackOut::create(MoveTo::create(1, Vec2(0, 0))));
    if (Node* yanpi = ren->getChildByName("yanpi")) EffectManager::getInstance()->addZhaYan(yanpi);
  }
  Node* b = box();
  if (b) {
    b->setScale(0);
    // Growing from 0.5 s to 1.0 s, the box reaches full size just as the character's 1 s slide
    // ends.
    b->runAction(Sequence::create(DelayTime::create(0.5), EaseBackOut::create(ScaleTo::create(0.5, 1.0f))));
  }
  // The button sits in the box in our file; a layout with it at the root
  // works as well.
  Node* next = b ? b->getChildByName("xiayibu") : nullptr;
  if (!next) next = ui->getChildByName("xiayibu");
  if (next)
    next->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1, 0.9f), ScaleTo::create(1, 1.1f))));
}

void XinShouDuiHuaView::addDuiHua(const std::string& key) {
  Node* b = box();
  if (!b) return;
  Node* info = b->getChildByName("info");
  Node* picture = b->getChildByName("duihua");
  if (!key.empty()) {
    if (auto* label = dynamic_cast<Label*>(info)) {
      label->setString(LanguageManager::getInstance()->getInfo(key));
      label->setVisible(true);
    }
    if (picture) picture->setVisible(false);
  } else {
    if (info) info->setVisible(false);
    if (picture) picture->setVisible(true);
  }
}

bool XinShouDuiHuaView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* b = box();
  if (getIsClickNode(b, touch->getLocation())) setClickNode(b);
  return true;
}

// The hint is shown and the view removed once the slide-out is over, so the
// slide can be seen.
void XinShouDuiHuaView::onTouchEnded(Touch*, Event*) {
  if (!getClickNode()) return;
  // Cleared before the slide starts, so another release without a new press on the box returns
  // above and starts no second slide.
  setClickNode(nullptr);
  clearEvent(true);
  Node* ui = getUINode();
  if (!ui) return;
  // The callback runs 0.5 s later. The weak reference does not keep the view alive, and gives null
  // if the view has gone by then.
  WeakRef<Node> self(this);
  ui->runAction(Sequence::create(
      EaseBackIn::create(MoveTo::create(0.5, Vec2(Director::getInstance()->getWinSize().width, 0))),
      CallFunc::create([self] {
        XinShouManager::getInstance()->addStep(nullptr, nullptr);
        if (Node* view = self.get()) view->removeFromParent();
      })));
}
