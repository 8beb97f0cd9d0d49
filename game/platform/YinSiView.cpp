/*
 * Shows the consent dialog and turns taps into stored settings, SDKManager calls or a scene
 * change. onRun() builds the screen and arms it; onTouchBegan() then tests the buttons in a fixed
 * order and acts on the press itself, without waiting for the lift. Agreeing goes through
 * onAgree(), which leaves the next step to the login. The "quanxian_root" buttons form a two-way
 * switch whose state lives in the visibility of "btn_disagree", read by onPermissionOk().
 */
#include "platform/YinSiView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "shell/ButtonLayer.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

// A null name returns the parent node itself. Without a UI node or the parent the result is null,
// so callers test it before use.
Node* YinSiView::child(const char* parent, const char* name) const {
  Node* ui = getUINode();
  Node* p = ui ? ui->getChildByName(parent) : nullptr;
  return p && name ? p->getChildByName(name) : p;
}

void YinSiView::onRun() {
  SoundManager::getInstance()->playEffect("yinsizhengce_res/tanchukuang.mp3");
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1024);
  addChild(ui);
  setUINode(ui);
  if (Node* di = child("di", nullptr)) {
    const Size win = Director::getInstance()->getWinSize();
    // setPosition() works in the parent's space, so the window's centre is converted first; the
    // raw point would be off once the parent is moved or scaled.
    di->setPosition(di->getParent()->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
  }
  _ready = true;
  ButtonLayer::getInstance()->setVisible(false);
  if (Node* panel = child("quanxian_root", nullptr)) panel->setVisible(false);
  if (Node* n = child("quanxian_root", "btn_agree")) n->setVisible(false);
  if (Node* n = child("quanxian_root", "btn_disagree")) n->setVisible(true);
}

bool YinSiView::onTouchBegan(Touch* touch, Event*) {
  // Until onRun() has set the flag, the touch is taken but nothing acts.
  if (!_ready) return true;
  const Vec2 p = touch->getLocation();
  SoundManager* sound = SoundManager::getInstance();
  SDKManager* sdk = SDKManager::getInstance();
  if (getIsClickNode(child("di", "agree"), p)) {
    sound->playClickToolDouDou();
    onAgree();
  } else if (getIsClickNode(child("di", "disagree"), p)) {
    sound->playClickToolDouDou();
    sdk->onExit();
  } else if (getIsClickNode(child("di", "yinsi_lianjie"), p)) {
    sound->playClickToolDouDou();
    sdk->onYinSiZhengCe();
  } else if (getIsClickNode(child("di", "yinsi_ertong_lianjie"), p)) {
    sound->playClickToolDouDou();
    sdk->onYinSiZhengCeErTong();
  } else {
    Node* panel = child("quanxian_root", nullptr);
    Node* yes = child("quanxian_root", "btn_agree");
    Node* no = child("quanxian_root", "btn_disagree");
    if (getIsClickNode(yes, p)) {
      sound->playClickToolDouDou();
      yes->setVisible(false);
      if (no) no->setVisible(true);
    } else if (getIsClickNode(no, p)) {
      sound->playClickToolDouDou();
      if (yes) yes->setVisible(true);
      no->setVisible(false);
    } else if (getIsClickNode(child("quanxian_root", "btn_ok"), p)) {
      onPermissionOk(panel);
    }
  }
  return true;
}

// Both keys are stored before the login is asked for: the login's answer
// leads away from this screen, and a kill after it must not ask again.
void YinSiView::onAgree() {
  Settings& settings = Settings::getInstance();
  settings.setBoolForKey("yinsi_agree", true);
  if (Node* di = child("di", nullptr)) di->setVisible(false);
  settings.setBoolForKey("isAuthority", true);
  SDKManager::getInstance()->onZunaLogin();
  ButtonLayer::getInstance()->setVisible(false);
}

void YinSiView::onPermissionOk(Node* panel) {
  Node* no = child("quanxian_root", "btn_disagree");
  // The switch stands at granted while "btn_disagree" shows, which is how onRun() leaves it.
  const bool granted = no && no->isVisible();
  panel->setVisible(false);
  if (!granted) {
    ScreenManager::getInstance()->changeScene(LOGO_SCENE, false);
    return;
  }
  // Counted from the tap, the setting is stored and showAuthority() called at 0.2 s, the scene
  // changes at 0.5 s and the button layer is hidden at 0.7 s. The callbacks capture nothing, so
  // they hold no pointer to this view.
  panel->runAction(Sequence::create(
      DelayTime::create(0.2), CallFunc::create([] {
        Settings::getInstance().setBoolForKey("isAuthority", true);
        SDKManager::getInstance()->showAuthority();
      }),
      DelayTime::create(0.3), CallFunc::create([] { ScreenManager::getInstance()->changeScene(LOGO_SCENE, false); }),
      DelayTime::create(0.2), CallFunc::create([] { ButtonLayer::getInstance()->setVisible(false); })));
}
