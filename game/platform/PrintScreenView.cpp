/*
 * Shows the screenshot view: it plays the flash, has PrintScreenManager capture the game screen
 * and hangs the result in the frame. onEnter installs the touch listener, onRun builds the
 * content, and the two touch methods pass the chosen button on. "photo" and "email" leave the view
 * open, so they can be tapped again; "close" slides it out and removes it. EffectLayer's
 * visibility is shared with the rest of the game, so onExit has to restore it.
 */
#include "platform/PrintScreenView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "platform/PrintScreenManager.h"
#include "platform/SDKManager.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr float kDesignW = 680, kDesignH = 1024;
constexpr const char* kButtons[] = {"close", "email", "photo"};
}  // namespace

PrintScreenView* PrintScreenView::create() { return createView<PrintScreenView>(); }

void PrintScreenView::onEnter() {
  // Its own listener at a fixed priority replaces the base's scene-graph one.
  dropTouchListener();
  EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::createFor(this);
  setTouchListener(listener);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
  // Named explicitly, so no override in a class between this one and Node runs and the listener
  // set above stays the one in use.
  Node::onEnter();
}

void PrintScreenView::onExit() {
  // Done here and not in the "close" branch, so the layer comes back whichever way the view leaves
  // the scene.
  EffectLayer::getInstance()->setVisible(true);
  dropTouchListener();
  Node::onExit();
}

void PrintScreenView::onRun() {
  const Size win = Director::getInstance()->getWinSize();
  EffectManager::getInstance()->addPrintScreen();
  runAction(Sequence::create(DelayTime::create(kHideEffectsDelay),
                             CallFunc::create([] { EffectLayer::getInstance()->setVisible(false); })));
  SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");

  if (Sprite* bg = Sprite::create("printscreen/printscreen_alpha_bg.png")) {
    bg->setScale(ScreenManager::getInstance()->getScreenBigScale(kDesignW, kDesignH));
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg);
  }
  Node* ui = ReaderManager::getNodeFromStudio("printscreen/printscreen.csb", ALIGN_CENTER, SCALE_FULL, kDesignW, kDesignH);
  addChild(ui);
  setUINode(ui);

  Node* png = ui->getChildByName("png");
  Node* core = ui->getChildByName("core");
  // Without a capture or a "png" node the view still opens, with an empty frame and working
  // buttons.
  if (RenderTexture* shot = PrintScreenManager::getInstance()->printScreen(); shot && png) {
    // The one kept target may still sit in an earlier view's frame.
    shot->removeFromParentAndCleanup(false);
    shot->setName("print_screen");
    png->addChild(shot);
    shot->setPosition(png->getContentSize().width / 2, png->getContentSize().height / 2);
    // Fits the window-sized capture to the displayed size of "core", each axis on its own. A
    // "core" 400 wide at scale 1.2 shows 480; with a window 960 wide the capture gets scale 0.5.
    if (core)
      shot->setScale(core->getContentSize().width * core->getScaleX() / win.width,
                     core->getContentSize().height * core->getScaleY() / win.height);
  }

  // The UI node is stretched unevenly; the buttons keep their proportions.
  const float sx = ui->getScaleX(), sy = ui->getScaleY();
  // Undoes the stretch by shrinking the button along the axis that is stretched more. With sx 1.5
  // and sy 1.2 its x scale becomes 0.8, and 1.5 * 0.8 = 1.2 matches the other axis. This replaces
  // the scale the scene file gave that axis.
  for (const char* name : kButtons) {
    Node* b = ui->getChildByName(name);
    if (!b) continue;
    if (sx > sy) b->setScaleX(sy / sx);
    else b->setScaleY(sx / sy);
  }
  Node* email = ui->getChildByName("email");
  Node* photo = ui->getChildByName("photo");
  if (email) email->setVisible(false);
  // With "email" hidden, "photo" moves to the middle between the two: from x 200 and 480 to 340.
  if (email && photo) photo->setPositionX((photo->getPositionX() + email->getPositionX()) / 2);
}

bool PrintScreenView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return true;
  for (const char* name : kButtons) {
    Node* b = ui->getChildByName(name);
    if (getIsClickNode(b, touch->getLocation())) {
      setClickNode(b);
      break;
    }
  }
  return true;
}

void PrintScreenView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  const std::string& name = click->getName();
  if (name == "email") {
    SoundManager::getInstance()->playClickToolDouDou();
    PrintScreenManager::getInstance()->sendEmailPrintScreen();
  } else if (name == "photo") {
    SoundManager::getInstance()->playClickToolDouDou();
    PrintScreenManager::getInstance()->savePrintScreen();
  } else if (name == "close") {
    // Comes before the slide, because the view stays on screen for another 0.5 s and a second tap
    // on "close" would start the sequence again.
    clearEvent(true);
    SoundManager::getInstance()->playAddTool();
    const Size win = Director::getInstance()->getWinSize();
    // The steps run on the view itself, so RemoveSelf has to be last; the banner returns only once
    // the view has moved a full window width to the right.
    runAction(Sequence::create(MoveTo::create(kCloseTime, Vec2(win.width, 0)),
                               CallFunc::create([] { SDKManager::getInstance()->showBanner(); }), RemoveSelf::create()));
  }
}
