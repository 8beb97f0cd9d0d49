/*
 * Builds the policy dialog in two stages that share the close bar and the UI node. onRun() puts up
 * the background, the bar and, if the text is missing, a spinner; addBuJu() then moves the bar
 * below the top inset. addNeiRong() polls YinSiZhengCeManager until it has text, then measures it
 * and wraps it in a scroll view. From then on the touch methods pass to that view what the close
 * button did not take.
 */
#include "platform/YinSiZhengCeKuangView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/ScrollView.h"
#include "platform/SDKManager.h"
#include "platform/YinSiZhengCeManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace {
constexpr const char* kFile = "yinsizhengcekuang/yinsizhengcekuang_shu.csb";
constexpr float kDesignW = 680, kDesignH = 1024;
// Added to the label's height and again when the scroll content is sized; the two must agree or
// the content would not match the label.
constexpr float kTextMargin = 50;
}  // namespace

YinSiZhengCeKuangView* YinSiZhengCeKuangView::create() { return createView<YinSiZhengCeKuangView>(); }

void YinSiZhengCeKuangView::onEnter() {
  SDKManager::getInstance()->hideBanner();
  SUIView::onEnter();
}

// The banner comes back only when the current scene is neither 0 nor LOGO_SCENE.
void YinSiZhengCeKuangView::onExit() {
  const int scene = ScreenManager::getInstance()->currentScene;
  if (scene != 0 && scene != LOGO_SCENE) SDKManager::getInstance()->showBanner();
  SUIView::onExit();
}

// Height of the strip above the safe area, with y counted from the bottom: a window 1280 high with
// a safe area 1202 high starting at y 34 gives 1280 - 1202 - 34 = 44.
int YinSiZhengCeKuangView::topInset() const {
  Director* d = Director::getInstance();
  const Rect safe = d->getSafeAreaRect();
  return static_cast<int>(d->getWinSize().height - safe.size.height - safe.origin.y);
}

// Null until addNeiRong() has built the scroll view, so the touch methods check it before handing
// anything on.
ScrollView* YinSiZhengCeKuangView::scrollView() const { return dynamic_cast<ScrollView*>(getChildByName("scroll_view")); }

void YinSiZhengCeKuangView::onRun() {
  const Size win = Director::getInstance()->getWinSize();
  Node* bg = ReaderManager::getNodeFromStudio("yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb", ALIGN_CENTER, SCALE_BIG,
                                              kDesignW, kDesignH);
  setUIBgNode(bg);
  setUINode(ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_TOP, SCALE_SMALL, kDesignW, kDesignH));
  Node* close = ReaderManager::getNodeFromStudio("yinsizhengcekuang/yinsizhengcekuang_shu_close.csb", ALIGN_CENTER_TOP,
                                                 SCALE_FULL_X, kDesignW, kDesignH);
  _closeNode = close;
  addChild(bg);
  addChild(close, 1);
  if (YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty()) {
    if (Sprite* spin = Sprite::create("yinsizhengcekuang/video_loading.png")) {
      spin->setName("video_loading");
      spin->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
      spin->setPosition(win.width / 2, win.height / 2);
      spin->runAction(RepeatForever::create(RotateBy::create(8, 360)));
      addChild(spin);
    }
  }
  // The close bar must already be set, as addBuJu() shifts it and addNeiRong() takes its height
  // off the scroll view.
  addBuJu();
  addNeiRong();
}

void YinSiZhengCeKuangView::addBuJu() {
  const Size win = Director::getInstance()->getWinSize();
  const int inset = topInset();
  Node* close = getCloseNode();
  if (close) close->setPositionY(close->getPositionY() - static_cast<float>(inset));
  if (Sprite* bar = Sprite::create("hei.png")) {
    const Size img = bar->getContentSize();
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setPosition(win.width / 2, win.height);
    // Stretches the picture over the full width and exactly the inset: a 10 x 10 picture in a
    // window 680 wide with an inset of 44 is scaled by 68 and 4.4. A picture without size is left
    // unscaled, which avoids a division by zero.
    if (img.width > 0 && img.height > 0) bar->setScale(win.width / img.width, static_cast<float>(inset) / img.height);
    addChild(bar, 1);
  }
}

void YinSiZhengCeKuangView::addNeiRong() {
  YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
  const std::string& text = policy->getYinSiNeiRong();
  if (text.empty()) {
    policy->addYinSiHttp();
    // Asking again is cheap, since addYinSiHttp() returns at once while a request is in flight.
    // The wait runs as this dialog's own action, which is what ties the captured pointer to the
    // dialog's life.
    runAction(Sequence::create(DelayTime::create(kRetry), CallFunc::create([this] { addNeiRong(); })));
    return;
  }
  removeChildByName("video_loading");
  const Size win = Director::getInstance()->getWinSize();
  const float inset = static_cast<float>(topInset());
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_TOP, SCALE_SMALL, kDesignW, kDesignH);
  setUINode(ui);
  float textHeight = 0;
  if (auto* info = dynamic_cast<Label*>(ui->getChildByName("info"))) {
    // The height is left open at first so that the label reports what the wrapped text needs; the
    // final height is fixed from that measurement.
    info->setDimensions(kTextWidth, 0);
    info->setString(text);
    textHeight = info->getContentSize().height;
    info->setDimensions(kTextWidth, textHeight + kTextMargin);
  }
  Node* close = getCloseNode();
  Node* tiao = close ? close->getChildByName("tiao") : nullptr;
  const float bar = tiao && close ? tiao->getContentSize().height * close->getScaleY() : 0;
  ScrollView* scroll = ScrollView::create(Size(win.width, win.height - inset - bar));
  scroll->setName("scroll_view");
  scroll->setAnchorPoint(Vec2(0, 0));
  scroll->setPosition(0, 0);
  scroll->setDirection(ScrollView::Direction::VERTICAL);
  // The dialog hands the touches over itself.
  scroll->setSwallowTouches(false);
  scroll->setTouchEnabled(false);
  scroll->getContainer()->addChild(ui);
  // The text is laid out in design units, so its height is scaled to window units; a quarter of
  // the window is left free below it. Text 1950 high at scale 1 in a window 1280 high gives 2000 +
  // 320 = 2320.
  const float contentHeight = (textHeight + kTextMargin) * ui->getScaleX() + win.height / 4;
  scroll->setContentSize(Size(win.width, contentHeight));
  // The node was aligned to the top of the window, but the content is taller. Raising it by the
  // difference, 2320 - 1280 = 1040 in that case, keeps its distance from the top edge.
  ui->setPositionY(ui->getPositionY() + contentHeight - win.height);
  // The smallest offset shows the top of the content, so reading starts at the first line.
  scroll->setContentOffset(scroll->getMinContainerOffset());
  addChild(scroll);
}

bool YinSiZhengCeKuangView::onTouchBegan(Touch* touch, Event* event) {
  setClickNode(nullptr);
  Node* close = getCloseNode() ? getCloseNode()->getChildByName("close") : nullptr;
  if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
  else if (ScrollView* scroll = scrollView()) scroll->onTouchBegan(touch, event);
  return true;
}

void YinSiZhengCeKuangView::onTouchMoved(Touch* touch, Event* event) {
  // A press that began on "close" never scrolls the text.
  if (getClickNode()) return;
  if (ScrollView* scroll = scrollView()) scroll->onTouchMoved(touch, event);
}

void YinSiZhengCeKuangView::onTouchEnded(Touch* touch, Event* event) {
  if (getClickNode()) {
    // The press counts wherever the finger lifts. Removal may destroy the dialog, so nothing of it
    // is touched afterwards.
    removeFromParent();
    return;
  }
  if (ScrollView* scroll = scrollView()) scroll->onTouchEnded(touch, event);
}
