/*
 * Builds the logo screen from code instead of a scene file, then hands over to the splash ad after
 * a short delay. Each picture is optional: if one fails to load, the rest and the timer still run,
 * so the start goes on.
 */
#include "platform/LogoView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "shell/ScreenManager.h"

using namespace kvt;

void LogoView::onRun() {
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 centre(win.width / 2, win.height / 2);
  ScreenManager* screen = ScreenManager::getInstance();

  // Stretched to the window on each axis: the publisher's art is 768 x 1280.
  if (Sprite* bg = Sprite::create(kBackground)) {
    bg->setScale(screen->getScreenFullScaleX(768), screen->getScreenFullScaleY(1280));
    bg->setPosition(centre);
    addChild(bg);
  }
  if (Sprite* icon = Sprite::create(kIcon)) {
    // One factor serves both axes, so the icon keeps its proportions, unlike the stretched
    // background.
    icon->setScale(screen->getScreenSmallScale(768, 768));
    icon->setPosition(centre);
    addChild(icon);
    Node* holder = Node::create();
    // Half the icon's width centres the notice and -60 sets it below; as a child of the icon it
    // scales along with it.
    holder->setPosition(icon->getContentSize().width / 2, -60);
    icon->addChild(holder);
    Label* notice = Label::createWithSystemFont(kNotice, "DejaVu Sans", 25, Size(0, 0), TextHAlignment::CENTER);
    notice->setLineHeight(35);
    notice->setTextColor(Color4B{2, 111, 167, 255});
    notice->setBold(false);
    holder->addChild(notice);
  }

  runAction(Sequence::create(DelayTime::create(kSplashDelay),
                             CallFunc::create([] { SDKManager::getInstance()->showSplash(); })));
}
