/*
 * Drives the app through launch, background and foreground. The consent flag is read again at
 * launch and at each return to the foreground, so a change made in between is noticed without
 * state held here.
 */
#include "shell/AppDelegate.h"

#include "kvt/action/Actions.h"
#include "kvt/app/GLView.h"
#include "kvt/io/Settings.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "platform/YinSiView.h"
#include "shell/ButtonLayer.h"
#include "shell/GameMain.h"
#include "shell/MainLayer.h"

using namespace kvt;

namespace {
// A key that was never stored reads as false and leads to the consent view.
bool consentGiven() { return Settings::getInstance().getBoolForKey("yinsi_agree", false); }
}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
  GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  Director::setGLContextAttrs(attrs);

  Director* director = Director::getInstance();
  if (!director->getOpenGLView()) {
    GLView* view = GLView::create("Kelvatrope");
    view->setFrameSize(director->getWinSize());
    director->setOpenGLView(view);
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameInterval);

  _gameMain = std::make_unique<GameMain>();
  _gameMain->onRun();

  if (consentGiven()) {
    ButtonLayer::getInstance()->setVisible(false);
    SDKManager::getInstance()->onZunaLogin();
  } else {
    MainLayer::getInstance()->runAction(
        Sequence::create(DelayTime::create(kConsentDelay), CallFunc::create([] { showConsentView(false); })));
  }
  return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() {
  Director::getInstance()->startAnimation();
  if (!consentGiven()) showConsentView(true);
}

void AppDelegate::showConsentView(bool replaceScreen) {
  MainLayer* main = MainLayer::getInstance();
  Node* screen = main->getUINode();
  if (dynamic_cast<YinSiView*>(screen)) return;
  // The check above comes first, so a consent view already showing is kept and not rebuilt. The
  // launch path passes false and leaves the current screen in place; the foreground path passes
  // true and takes it off before adding the new view.
  if (replaceScreen && screen) screen->removeFromParent();
  main->addUINode(YinSiView::create());
}
