#include "progression/HomeView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "kvt/ui/Timeline.h"
#include "platform/KeFuBtnView.h"
#include "platform/LanguageManager.h"
#include "platform/LanguagePaoPaoView.h"
#include "platform/RateUsView.h"
#include "platform/SDKManager.h"
#include "platform/YinSiZhengCeShuPingView.h"
#include "promo/MoreGamesView.h"
#include "progression/PiFuManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/EffectManager.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {

// The publisher's widgets that come with their own views (customer service,
// more games, rating). Each hook gives the widget's new view, or null when it
// could not be built; onRun adds and places whatever they give.
Node* newKeFuBtnView() { return KeFuBtnView::create(); }
Node* newMoreGamesView() { return MoreGamesView::create(); }
Node* newRateUsView() { return RateUsView::create(); }

}  // namespace

HomeView* HomeView::create() { return createView<HomeView>(); }

std::string HomeView::getBackground(int chapter, int level) {
  if (level <= 1) return "PNG/zhuye/bj/bj_0.png";
  return "PNG/zhuye/bj/bj_" + std::to_string(chapter) + "_" + std::to_string(level) + ".png";
}

float HomeView::getTopInset() {
  Director* d = Director::getInstance();
  const Rect safe = d->getSafeAreaRect();
  return d->getWinSize().height - safe.size.height - safe.origin.y;
}

Node* HomeView::ui(const char* name) const {
  Node* root = getUINode();
  return root ? root->getChildByName(name) : nullptr;
}

void HomeView::onRun() {
  Node* bg = ReaderManager::getNodeFromStudio(kBgFile, ALIGN_CENTER, SCALE_BIG, 680, 1210);
  setUIBgNode(bg);
  addChild(bg);
  Node* root = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_BOTTOM, SCALE_SMALL, 680, 1210);
  setUINode(root);
  addChild(root);

  addBackground();
  const float inset = getTopInset();
  addPublisherWidgets(inset);

  if (LanguageManager::getInstance()->getCurrentLanguage() != LANGUAGE_ZHONGWEN)
    if (auto* title = dynamic_cast<Sprite*>(ui("title"))) title->setTexture(kEnglishTitle);
  if (Node* ren = ui("ren"))
    if (Node* yanpi = ren->getChildByName("yanpi")) EffectManager::getInstance()->addZhaYan(yanpi);

  runAction(Sequence::create(DelayTime::create(kEntranceDelay), CallFunc::create([this] { addStartAction(); })));
  addBadges(inset);
}

void HomeView::addBackground() {
  Node* bgRoot = getUIBgNode();
  auto* bj = dynamic_cast<Sprite*>(bgRoot ? bgRoot->getChildByName("bj") : nullptr);
  if (!bj) return;
  const int chapter = ZhengJieManager::getInstance()->getCurrentZhangJie();
  bj->setTexture(getBackground(chapter, PiFuManager::getInstance()->getPiFu(chapter).shiyong));
}

// In this order, each above the ones before; all but the customer-service
// button then sit 25 points up from where their own files place them.
void HomeView::addPublisherWidgets(float topInset) {
  if (Node* kefu = newKeFuBtnView()) {
    addChild(kefu);
    kefu->setPositionY(kefu->getPositionY() - topInset);
  }
  Node* moreGames = newMoreGamesView();
  addChild(moreGames);
  Node* policy = YinSiZhengCeShuPingView::create();
  addChild(policy);
  Node* rateUs = newRateUsView();
  addChild(rateUs);
  Node* language = LanguagePaoPaoView::create();
  addChild(language);
  for (Node* widget : {rateUs, moreGames, policy, language})
    if (widget) widget->setPositionY(kWidgetY);
}

void HomeView::addBadges(float topInset) {
  const Size win = Director::getInstance()->getWinSize();
  const float s = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);

  if (Sprite* age = Sprite::create(kAgeBadge)) {
    addChild(age);
    age->setScale(s);
    const Vec2 corner = convertToNodeSpace(Vec2(win.width, win.height));
    const Size size = age->getContentSize();
    age->setPosition(corner.x - s * size.width, corner.y - s * size.height - topInset);
  }

  const bool chinese = LanguageManager::getInstance()->getCurrentLanguage() == LANGUAGE_ZHONGWEN;
  if (Sprite* notice = Sprite::create(chinese ? kNoticeBadge : kEnglishNoticeBadge)) {
    notice->setName(kNoticeName);
    addChild(notice);
    notice->setScale(s * kNoticeScale);
    Vec2 top = convertToNodeSpace(Vec2(win.width / 2, win.height));
    if (win.height > win.width) top.y -= topInset;
    // The unscaled height times 1.4, as the badge's own scale is not the
    // fit scale's: on a small window it sits a little low, never under the
    // top edge.
    const float h = notice->getContentSize().height;
    notice->setPosition(top.x, top.y - (h * 0.5f * kNoticeScale + kNoticeGap));
  }
}

void HomeView::addStartAction() {
  SoundManager::getInstance()->playEffect(kEntranceSound);
  if (Node* root = getUINode())
    if (Timeline* entrance = ReaderManager::getActionFromStudio(kFile, false)) root->runAction(entrance);
  runAction(Sequence::create(DelayTime::create(kIdleDelay), CallFunc::create([this] { addAction(); })));
}

void HomeView::addAction() {
  if (Node* title = ui("title"))
    title->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kWobbleWait), RotateTo::create(0.1, -20),
                                                            RotateTo::create(0.2, 20), RotateTo::create(0.1, 0))));
  if (Node* start = ui("start"))
    start->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5, 0.9f), ScaleTo::create(0.5, 1.1f))));
}

bool HomeView::onTouchBegan(Touch* touch, Event*) {
  const Vec2 p = touch->getLocation();
  if (getIsClickNode(getChildByName(kNoticeName), p)) {
    SDKManager::getInstance()->ShowZfcmJiSuan();
    return false;
  }
  Node* start = ui("start");
  if (getIsClickNode(start, p)) {
    SoundManager::getInstance()->playClickToolDouDou();
    setClickNode(start);
    return true;
  }
  return false;
}

void HomeView::onTouchEnded(Touch*, Event*) {
  Node* start = ui("start");
  if (!start || getClickNode() != start) return;
  // One tap starts one switch: the title takes no touch after it.
  clearEvent(true);
  onStart();
}

void HomeView::onStart() {
  Node* start = ui("start");
  if (!start) return;
  SoundManager::getInstance()->playEffect(kStartSound);
  ParManager::getInstance()->addParticle(kStartParticle, start);
  // The squash stops the button's own actions (its pulse), so the wait for
  // the switch is started after it.
  EffectManager::getInstance()->playToFlatToInit(start, 1, 1);
  start->runAction(Sequence::create(DelayTime::create(kStartSwitchDelay), CallFunc::create([] {
                                      ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
                                    })));
}
