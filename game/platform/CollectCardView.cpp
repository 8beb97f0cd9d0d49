/*
 * Plays the reveal of one card as a timed sequence that ends by removing the view. onRun loads the
 * layout and starts the clock; addCollectCard needs the holder from that layout, so it comes
 * after. The flight looks up "core" and "particle" by name when it begins, so a trail added before
 * then flies along, and a missing one is skipped.
 */
#include "platform/CollectCardView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/widgets/MenuItemImage.h"
#include "shell/ButtonLayer.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr const char* kLoop = "lizilingling.mp3";

// `half` is the time of half a turn, so 1.0 gives a turn in 2 s and 0.25 one in half a second. The
// targets are absolute: without the reset to 0, the next round would turn back from 360 to 180.
Action* turnForever(double half) {
  return RepeatForever::create(Sequence::create(RotateTo::create(half, 180), RotateTo::create(half, 360),
                                                CallFuncN::create([](Node* n) { n->setRotation(0); })));
}
}  // namespace

CollectCardView* CollectCardView::create() { return createView<CollectCardView>(); }

void CollectCardView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("collect/collect.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  SoundManager::getInstance()->playEffect("hecai.mp3");
  if (Node* guang = ui->getChildByName("guang")) guang->runAction(turnForever(1.0));

  runAction(Sequence::create(
      DelayTime::create(kShowTime), CallFunc::create([this] {
        Node* ui = getUINode();
        if (!ui) return;
        if (Node* guang = ui->getChildByName("guang")) guang->setVisible(false);
        SoundManager::getInstance()->playLoopEffect(kLoop);
        Node* home = ButtonLayer::getInstance()->getHomeButton();
        for (const char* name : {"core", "particle"}) {
          Node* n = ui->getChildByName(name);
          if (!n) continue;
          // Without a placed home button the target stays the node's own position, and the node
          // shrinks on the spot.
          Vec2 to = n->getPosition();
          if (home && home->getParent() && n->getParent())
            to = n->getParent()->convertToNodeSpace(home->getParent()->convertToWorldSpace(home->getPosition()));
          if (std::string(name) == "core") {
            // Ends the pulse begun by addCollectCard, which would otherwise work against the
            // shrinking.
            n->stopAllActions();
            n->runAction(turnForever(0.25));
          }
          n->runAction(Spawn::create(MoveTo::create(kFlyTime, to), ScaleTo::create(kFlyTime, 0.1f)));
        }
      }),
      DelayTime::create(kFlyTime), CallFunc::create([] { SoundManager::getInstance()->stopLoopEffect(kLoop); }),
      RemoveSelf::create()));
}

void CollectCardView::addCollectCard(int id) {
  Node* core = getUINode() ? getUINode()->getChildByName("core") : nullptr;
  if (!core) return;
  core->removeAllChildren();
  core->addChild(Sprite::create("collect/card_" + std::to_string(id) + ".png"));
  // The pulse is relative to the layout's scale: a holder at 0.8 swings between 0.88 and 0.72.
  const float sx = core->getScaleX(), sy = core->getScaleY();
  core->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(0.5, sx * 1.1f, sy * 1.1f), ScaleTo::create(0.5, sx * 0.9f, sy * 0.9f))));
  // The trail is a sibling of the holder, not its child, so it does not take on the pulse or the
  // spin.
  if (ParticleSystem* trail = ParticleSystem::create("collect/gensui.plist"); trail && core->getParent()) {
    trail->setName("particle");
    trail->setPosition(core->getPosition());
    core->getParent()->addChild(trail);
  }
}
