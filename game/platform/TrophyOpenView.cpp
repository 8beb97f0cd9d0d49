/*
 * Shows the one trophy whose tag equals the manager's newest id, lets it pop in and pulse, and
 * removes itself when its time is up. The id must be read before it is cleared, so onRun sets up
 * the trophy first and resets the manager afterwards.
 */
#include "platform/TrophyOpenView.h"

#include "kvt/action/Actions.h"
#include "platform/TrophyManager.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

TrophyOpenView* TrophyOpenView::create() { return createView<TrophyOpenView>(); }

void TrophyOpenView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("6_open.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  onJiangBei();
  // Must follow onJiangBei, which compares tags with this id; at 0 it would hide all the trophies,
  // which are tagged from 1.
  TrophyManager::getInstance()->setNewOpenTrophy(0);
  if (Node* guang = ui->getChildByName("guang")) {
    // Hidden until the trophy has popped in; onJiangBei's callback shows it after 0.5 s.
    guang->setVisible(false);
    // Two half turns of 1 s each make a full turn, and the angle then goes back to 0 so that each
    // round starts from the same value.
    guang->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                            CallFuncN::create([](Node* n) { n->setRotation(0); }))));
  }
  runAction(Sequence::create(DelayTime::create(kShowTime), RemoveSelf::create()));
  SoundManager::getInstance()->playEffect("hecai.mp3");
}

void TrophyOpenView::onJiangBei() {
  Node* ui = getUINode();
  if (!ui) return;
  const int newest = TrophyManager::getInstance()->getNewOpenTrophy();
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "jiangbei") continue;
    c->setVisible(c->getTag() == newest);
    if (c->getTag() != newest) continue;
    SoundManager::getInstance()->playEffect("lingling.mp3");
    ParManager::getInstance()->addParticle("particle/wancheng/particle_xingxing.plist", c);
    c->setScale(0);
    // Held weakly because the callback runs 0.5 s later, when the light may already be gone.
    WeakRef<Node> guang(ui->getChildByName("guang"));
    c->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.5, 1)), CallFuncN::create([guang](Node* n) {
          if (guang) guang->setVisible(true);
          // Starts only after the pop-in, so the two scalings never run against each other. One
          // pulse up to 1.2 and down to 0.8 takes 1 s.
          n->runAction(RepeatForever::create(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5, 1.2f)),
                                                              EaseBackOut::create(ScaleTo::create(0.5, 0.8f)))));
        })));
  }
}
