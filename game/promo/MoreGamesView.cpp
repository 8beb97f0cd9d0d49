/*
 * Dresses a scene sprite as an animated button that opens the app panel. onRun loads the scene and
 * addAction hangs everything on the sprite as children and repeating actions, which therefore end
 * with it. The callbacks hold their nodes weakly, and the picture number lives outside the class,
 * so it carries on when a button is rebuilt.
 */
#include "promo/MoreGamesView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "promo/AddMoreView.h"
#include "promo/AppView.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace {
int iconCounter = 1;
std::string iconPicture(int n) { return "moregames/" + std::to_string(n) + ".png"; }
}  // namespace

MoreGamesView* MoreGamesView::create() { return createView<MoreGamesView>(); }

int MoreGamesView::getIconCounter() { return iconCounter; }
void MoreGamesView::setIconCounter(int n) { iconCounter = n; }

Node* MoreGamesView::getButton() const { return getUINode() ? getUINode()->getChildByName("moregames") : nullptr; }

void MoreGamesView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("moregames/moregames.csb", ALIGN_LEFT_BOTTOM, SCALE_FULL_X, 680, 1024);
  setUINode(ui);
  addChild(ui);
  addAction();
}

void MoreGamesView::addAction() {
  auto* button = dynamic_cast<Sprite*>(getButton());
  if (!button) return;
  button->setTexture("moregames/mainbtn_more_zh.png");
  const Size box = button->getContentSize();
  // Starts with picture 1 whatever the counter says: if it stands at 4, the first change goes to
  // 5. Order -1 puts the icon behind the button's own picture.
  if (Sprite* icon = Sprite::create(iconPicture(1))) {
    icon->setName("icon");
    icon->setPosition(box.width / 2, box.height / 2);
    icon->setScale(1.85f);
    button->addChild(icon, -1, kIconTag);
  }
  WeakRef<Sprite> weak(button);
  button->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kIconStep), CallFunc::create([weak] {
    // Wraps from 7 to 1. Each button advances the shared counter, so two at once move it two steps
    // per interval.
    const int n = iconCounter > kIconPictures - 1 ? 1 : iconCounter + 1;
    iconCounter = n;
    if (Sprite* b = weak.get())
      if (auto* icon = dynamic_cast<Sprite*>(b->getChildByTag(kIconTag))) icon->setTexture(iconPicture(n));
  }))));
  if (ParticleSystem* spark = ParticleSystem::create("moregames/anniu_gen.plist")) {
    spark->setPosition(0, 0);
    button->addChild(spark);
    spark->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1, Vec2(box.width, 0)), MoveTo::create(1, Vec2(box.width, box.height)),
        MoveTo::create(1, Vec2(0, box.height)), MoveTo::create(1, Vec2(0, 0)))));
  }
  if (!withAppIcons()) return;
  AddMoreView* teaser = AddMoreView::create();
  if (teaser) {
    teaser->setName("addMoreView");
    teaser->setPosition(box.width / 2, box.height / 2);
    button->addChild(teaser, -10);
  }
  // Hidden until the slide begins, so the button is not seen resting at its place first.
  button->setVisible(false);
  WeakRef<AddMoreView> weakTeaser(teaser);
  button->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([weak, weakTeaser] {
    Sprite* b = weak.get();
    if (!b) return;
    b->setVisible(true);
    // Read when the second is over, so a position set before then is respected.
    const Vec2 home = b->getPosition();
    const float worldX = b->getParent() ? b->getParent()->convertToWorldSpace(home).x : home.x;
    const float width = b->getContentSize().width * ScreenManager::getInstance()->getScreenNodeScaleX(b);
    // Turns a world distance into a start left of the window: with worldX 60 and a scaled width of
    // 200 it starts at -260. The app icons play only after the button is home.
    b->setPositionX(-worldX - width);
    b->runAction(Sequence::create(MoveTo::create(0.5, home), CallFunc::create([weakTeaser] {
      if (AddMoreView* t = weakTeaser.get()) t->play_anim();
    })));
  })));
}

bool MoreGamesView::onTouchBegan(Touch* touch, Event*) {
  Node* button = getButton();
  // A miss is not claimed, so it can go on to other listeners.
  if (!getIsClickNode(button, touch->getLocation())) return false;
  setClickNode(button);
  return true;
}

void MoreGamesView::onTouchEnded(Touch*, Event*) {
  if (!getClickNode()) return;
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(AppView::create());
}
