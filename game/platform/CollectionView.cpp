/*
 * Lists the cards and lets the player enlarge one open card at a time. A tap hides the card and
 * flies a copy, "selectView", to the middle over the shade "huiceng"; the next tap flies it back,
 * removes both and shows the card again. The copy is also the state: absent means the list is
 * active, opacity 255 means enlarged, and one step less means returning. The click node keeps the
 * tapped card throughout, because hideCard needs its place and scale.
 */
#include "platform/CollectionView.h"

#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "platform/CollectionManager.h"
#include "shell/GameRand.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr double kZoomTime = 0.5;
const Vec2 kShadePosition(340, 512);
const Vec2 kEnlargedPosition(340, 440);
constexpr float kEnlargedScale = 2;
// A returning copy is marked one step below full opacity, so taps while it
// flies back do nothing.
constexpr uint8_t kReturning = 254;
}  // namespace

CollectionView* CollectionView::create() { return createView<CollectionView>(); }

void CollectionView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("collect/collection.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);

  std::vector<Node*> open;
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "card") continue;
    // The node's tag is the card id, and a tag that matches no card reads as closed.
    const COLLECT_TYPE card = CollectionManager::getInstance()->getCollect(c->getTag());
    auto* sprite = dynamic_cast<Sprite*>(c);
    if (!card.open) {
      if (sprite) sprite->setTexture("collect/card_0.png");
      continue;
    }
    if (sprite) sprite->setTexture("collect/card_" + std::to_string(c->getTag()) + ".png");
    open.push_back(c);
  }
  std::vector<Node*> sparkle;
  // Up to two open cards all sparkle. This branch also covers none, so the modulo below is not
  // reached with 0.
  if (open.size() <= 2) {
    sparkle = open;
  } else {
    // Two draws, each of any open card: the same card may be drawn twice.
    const int n = static_cast<int>(open.size());
    sparkle.push_back(open[gameRand() % n]);
    sparkle.push_back(open[gameRand() % n]);
  }
  for (Node* c : sparkle) ParManager::getInstance()->addNodeParticle("collect/kapian.plist", c);
}

bool CollectionView::onTouchBegan(Touch* touch, Event*) {
  Node* ui = getUINode();
  if (!ui) return true;
  Node* click = getClickNode();
  // While a copy is up, the click node must survive the new touch, or onTouchEnded would not know
  // which card to return. It also keeps "close" from answering until the copy is gone.
  if (click && click->getName() == "card" && ui->getChildByName("selectView")) return true;
  setClickNode(nullptr);
  const Vec2 at = touch->getLocation();
  if (Node* close = ui->getChildByName("close"); getIsClickNode(close, at)) {
    setClickNode(close);
    return true;
  }
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "card" || !getIsClickNode(c, at)) continue;
    // A closed card is passed over, so tapping it selects nothing and makes no sound.
    if (!CollectionManager::getInstance()->getCollect(c->getTag()).open) continue;
    setClickNode(c);
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    break;
  }
  return true;
}

void CollectionView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  Node* ui = getUINode();
  if (!click || !ui) return;
  if (click->getName() == "close") {
    removeFromParent();
    return;
  }
  if (click->getName() != "card") return;
  Node* selected = ui->getChildByName("selectView");
  if (!selected) showCard(click);
  else if (selected->getOpacity() == 255) hideCard(click);
}

void CollectionView::showCard(Node* card) {
  Node* ui = getUINode();
  auto* cardSprite = dynamic_cast<Sprite*>(card);
  if (Sprite* shade = Sprite::create("hui.png")) {
    const Size win = Director::getInstance()->getWinSize();
    const Size img = shade->getContentSize();
    shade->setName("huiceng");
    shade->setPosition(kShadePosition);
    // Guards the division against an image without a size. At a layout scale of 1 the shade spans
    // twice the window: a window 680 wide and an image 10 wide give a scale of 136.
    if (img.width > 0 && img.height > 0)
      shade->setScale(win.width / img.width * ui->getScaleX() * 2, win.height / img.height * ui->getScaleY() * 2);
    ui->addChild(shade);
  }
  // Hidden rather than removed, since its position and scale are the target of the flight back.
  card->setVisible(false);
  // A card without a texture still gets a blank copy, because the touch code relies on
  // "selectView" being there.
  Sprite* copy = cardSprite && cardSprite->getTexture() ? Sprite::createWithTexture(cardSprite->getTexture()) : Sprite::create();
  copy->setName("selectView");
  copy->setPosition(card->getPosition());
  copy->setScale(card->getScaleX(), card->getScaleY());
  ui->addChild(copy);
  copy->runAction(Spawn::create(MoveTo::create(kZoomTime, kEnlargedPosition), ScaleTo::create(kZoomTime, kEnlargedScale)));
}

void CollectionView::hideCard(Node* card) {
  Node* selected = getUINode()->getChildByName("selectView");
  selected->setOpacity(kReturning);
  // A tap during the enlarging stops that flight, and the copy turns back from where it is.
  selected->stopAllActions();
  WeakRef<Node> weakCard(card);
  WeakRef<Node> weakView(this);
  selected->runAction(Sequence::create(
      Spawn::create(MoveTo::create(kZoomTime, card->getPosition()), ScaleTo::create(kZoomTime, card->getScaleX(), card->getScaleY())),
      CallFunc::create([this, weakCard, weakView] {
        // The view is tested first, as everything after it goes through `this`; the card has its
        // own test because it may go separately.
        if (!weakView) return;
        if (weakCard) weakCard->setVisible(true);
        // Released only once the copy is back. From here on a touch picks its target anew.
        setClickNode(nullptr);
        if (Node* ui = getUINode()) {
          ui->removeChildByName("selectView");
          ui->removeChildByName("huiceng");
        }
      })));
}
