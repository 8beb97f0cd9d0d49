/*
 * Builds the settings menu at the top left and the next button at the top right, and animates them
 * folding, unfolding and sliding aside. The menu items are children of _setMenu, which sits at
 * _setPosition, so (0, 0) is their folded place and open places are counted in row and column
 * pitches. _moreGames is a child of the layer itself, so its targets add _setPosition. onSetOn and
 * onSetOff send the items through fold, and _setOff being visible marks the menu as open. Some
 * handlers are also called with a null sender, which makes them skip the click sound.
 */
#include "shell/ButtonLayer.h"

#include <new>

#include "kvt/action/Actions.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/Menu.h"
#include "kvt/widgets/MenuItemImage.h"
#include "platform/PrintScreenView.h"
#include "platform/SDKManager.h"
#include "shell/EffectManager.h"
#include "shell/ParManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "promo/MoreGamesBtnView.h"

using namespace kvt;

namespace {
constexpr const char* kClick = "click_btn.mp3";
constexpr float kItemScale = 0.8f;
constexpr float kTurn = 60;
constexpr double kTurnBack = 0.1;
constexpr double kHalfTurn = 0.15;
constexpr double kPulse = 1.5;

void click() { SoundManager::getInstance()->playEffect(kClick); }
}  // namespace

// The static holds the creation reference: the layer is never freed.
ButtonLayer* ButtonLayer::getInstance() {
  // onRun runs inside the initialiser of this static, so nothing it calls may call getInstance
  // again: re-entering the initialisation is undefined behaviour. If the allocation fails, null is
  // kept and returned from then on.
  static ButtonLayer* instance = [] {
    auto* layer = new (std::nothrow) ButtonLayer();
    if (layer) layer->onRun();
    return layer;
  }();
  return instance;
}

ButtonLayer::~ButtonLayer() {
  if (_listener && _listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

float ButtonLayer::scale() const { return ScreenManager::getInstance()->getScreenSmallScale(680, 1210); }
// An item 90 high with a margin of 10 gives (90 + 10) * 0.8 = 80 when scale() is 1. The item scale
// is included because the items are drawn at that size.
float ButtonLayer::getRowPitch() const { return (_setOn->getContentSize().height + _margin) * scale() * kItemScale; }
float ButtonLayer::getColumnPitch() const { return (_setOn->getContentSize().width + _margin) * scale() * kItemScale; }

MenuItemImage* ButtonLayer::makeItem(const char* image, void (ButtonLayer::*handler)(Ref*)) {
  // One image serves all three sprites, so a press shows no change of picture; the feedback comes
  // from the handlers' sounds and effects.
  MenuItemImage* item = MenuItemImage::create(Sprite::create(image), Sprite::create(image), Sprite::create(image),
                                              [this, handler](Ref* sender) { (this->*handler)(sender); });
  const float s = kItemScale * scale();
  item->setScale(s);
  item->setPosition(0, 0);
  return item;
}

void ButtonLayer::onRun() {
  const Size win = Director::getInstance()->getWinSize();
  const float s = kItemScale * scale();
  _setOn = makeItem("mainbtn_set_on.png", &ButtonLayer::onSetOn);
  _setOff = makeItem("mainbtn_set_off.png", &ButtonLayer::onSetOff);
  _home = makeItem("mainbtn_home.png", &ButtonLayer::onHome);
  // The two music items are named after what a tap does, while their images show the present
  // state: _musicOff carries the "on" picture and is visible while sound is on.
  _musicOff = makeItem("mainbtn_music_on.png", &ButtonLayer::onMusicOff);
  _musicOn = makeItem("mainbtn_music_off.png", &ButtonLayer::onMusicOn);
  _next = makeItem("mainbtn_next.png", &ButtonLayer::onNext);
  _last = makeItem("mainbtn_next.png", &ButtonLayer::onLast);
  _save = makeItem("mainbtn_save.png", &ButtonLayer::onSave);
  _common = makeItem("mainbtn_common.png", &ButtonLayer::onCommon);
  _map = makeItem("mainbtn_map.png", &ButtonLayer::onMap);
  _last->setScale(-s, s);
  _setOff->setVisible(false);
  _last->setVisible(false);
  _save->setVisible(false);

  _setMenu = Menu::create({_home, _musicOff, _musicOn, _save, _common, _map, _setOn, _setOff});
  _setMenu->setPosition(0, 0);
  addChild(_setMenu);

  const Size next = _next->getContentSize();
  // The margin is scaled with the item. In a window 680 wide, an item 100 wide with margin 10 and
  // scale 0.8 is centred at 680 - 60 * 0.8 = 632, which leaves 8 to the right of its edge at 672.
  _next->setPosition(win.width - (next.width / 2 + _margin) * _next->getScaleX(),
                     win.height - (next.height / 2 + _margin) * _next->getScaleY());
  // makeItem gave both axes the same scale, so reading X for one step and Y for the other is
  // equivalent. From 0.8 the pulse swings between 0.64 and 0.96, and as the targets are computed
  // once here, it does not drift over the rounds.
  _next->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kPulse, _next->getScaleX() * 0.8f),
                                                          ScaleTo::create(kPulse, _next->getScaleY() * 1.2f))));
  _last->setPosition(_next->getPosition());
  _last->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(kPulse, _next->getScaleX() * 0.8f, _next->getScaleY() * 0.8f),
                       ScaleTo::create(kPulse, _next->getScaleX() * 1.2f, _next->getScaleY() * 1.2f))));
  _nextMenu = Menu::create({_next, _last});
  _nextMenu->setPosition(0, 0);
  addChild(_nextMenu);

  const Size set = _setOn->getContentSize();
  _setPosition = Vec2((set.width / 2 + _margin) * _setOn->getScaleX(), win.height - (set.height / 2 + _margin) * _setOn->getScaleY());
  _setMenu->setPosition(_setPosition);

  _moreGames = MoreGamesBtnView::create();
  addChild(_moreGames);

  // Uses the normal closing path to bring the items to their folded places, silently because the
  // sender is null. It has to follow the code above, since it reads _setPosition and moves
  // _moreGames.
  onSetOff(nullptr);
  // With a null sender these calls leave the sound as it is and only make the visible music item
  // match the stored flag.
  if (SoundManager::getInstance()->getSoundFlag()) onMusicOn(nullptr);
  else onMusicOff(nullptr);
  setVisible(false);
}

void ButtonLayer::onEnter() {
  Layer::onEnter();
  // The listener's closures hold a plain pointer to this layer, so a registered one must be
  // removed before it is replaced, on exit and in the destructor.
  if (_listener && _listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  _listener->onTouchMoved = [](Touch*, Event*) {};
  _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  _listener->onTouchCancelled = [](Touch*, Event*) {};
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void ButtonLayer::onExit() {
  if (_listener && _listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener.reset();
  Layer::onExit();
}

// Touches are claimed only while the menu counts as open; then the release folds it. A closed menu
// lets them pass to whatever lies below. As _setOff appears kFoldTime after opening starts,
// touches during the unfolding pass as well.
bool ButtonLayer::onTouchBegan(Touch*, Event*) { return _setOff->isVisible(); }
void ButtonLayer::onTouchEnded(Touch*, Event*) { onSetOff(nullptr); }

void ButtonLayer::fold(Node* node, const Vec2& to, float angle, bool opening, bool hide) {
  if (!node) return;
  // Stops a fold still under way. Otherwise the Hide at the end of an interrupted closing could
  // make an item vanish just after the menu was opened again.
  node->stopAllActions();
  ActionInterval* move = MoveTo::create(kFoldTime, to);
  // Opening overshoots the target and settles back; closing first pulls away and then runs in.
  ActionInterval* eased = opening ? static_cast<ActionInterval*>(EaseBackOut::create(move))
                                  : static_cast<ActionInterval*>(EaseBackIn::create(move));
  // Hide comes last in the sequence, so the item stays in sight during the move and the turn back
  // to 0 degrees.
  if (hide)
    node->runAction(Sequence::create(Spawn::create(eased, RotateTo::create(kFoldTime, angle)),
                                     RotateTo::create(kTurnBack, 0), Hide::create()));
  else
    node->runAction(Sequence::create(Spawn::create(eased, RotateTo::create(kFoldTime, angle)), RotateTo::create(kTurnBack, 0)));
}

void ButtonLayer::onSetOn(Ref*) {
  click();
  // A closing just before this may have left a delayed Show pending on _setOn, and it would bring
  // the button back over the open menu. onSetOff cancels the Show on _setOff for the same reason.
  _setOn->stopAllActions();
  _setOn->runAction(Sequence::create(RotateTo::create(kHalfTurn, kTurn), RotateTo::create(kHalfTurn, 0), Hide::create()));
  _setOff->stopAllActions();
  _setOff->runAction(Sequence::create(DelayTime::create(kFoldTime), Show::create()));

  const float e = getRowPitch(), f = getColumnPitch();
  // Closing hides both music items, so the right one is chosen again from the flag at each
  // opening. Both are still moved, which keeps them in the same row when a tap swaps them.
  const bool music = SoundManager::getInstance()->getSoundFlag();
  _home->setVisible(true);
  fold(_home, Vec2(f, 0), kTurn, true, false);
  _musicOff->setVisible(music);
  fold(_musicOff, Vec2(0, -e), -kTurn, true, false);
  _musicOn->setVisible(!music);
  fold(_musicOn, Vec2(0, -e), -kTurn, true, false);
  _common->setVisible(true);
  fold(_common, Vec2(0, -2 * e), -kTurn, true, false);
  fold(_map, Vec2(0, -3 * e), -kTurn, true, false);
  // _moreGames goes below the last row. With a pitch of 80 it drops 320 plus the gap when the map
  // item is shown in row three, and 240 plus the gap when it is not.
  const float drop = _map->isVisible() ? 4 * e + kMoreGamesGap : 3 * e + kMoreGamesGap;
  fold(_moreGames, Vec2(_setPosition.x, _setPosition.y - drop), -kTurn, true, false);
}

void ButtonLayer::onSetOff(Ref* sender) {
  // Only a tap on the item passes a sender. Calls from other handlers pass null, so their own
  // click is not doubled.
  if (sender) click();
  _setOn->stopAllActions();
  _setOn->runAction(Sequence::create(DelayTime::create(kFoldTime), Show::create()));
  _setOff->stopAllActions();
  _setOff->runAction(Sequence::create(RotateTo::create(kHalfTurn, kTurn), RotateTo::create(kHalfTurn, 0), Hide::create()));

  const float e = getRowPitch();
  fold(_home, Vec2(0, 0), kTurn, false, true);
  for (Node* n : {static_cast<Node*>(_musicOff), static_cast<Node*>(_musicOn), static_cast<Node*>(_save),
                  static_cast<Node*>(_common)})
    fold(n, Vec2(0, 0), -kTurn, false, true);
  // The map item is the exception: it is not hidden but parks one row below the settings button,
  // so it can be used while the menu is folded. _moreGames therefore drops two pitches plus the
  // gap when the map item is visible, and one otherwise.
  fold(_map, Vec2(0, -e), -kTurn, false, false);
  const float drop = _map->isVisible() ? 2 * e + kMoreGamesGap : e + kMoreGamesGap;
  fold(_moreGames, Vec2(_setPosition.x, _setPosition.y - drop), -kTurn, false, false);
}

void ButtonLayer::squash(Node* node) {
  const float s = kItemScale * scale();
  EffectManager::getInstance()->playToFlatToInit(node, s, s);
}

void ButtonLayer::onHome(Ref*) {
  onSetOff(nullptr);
  click();
  ScreenManager::getInstance()->changeScene(HOME_SCENE, true);
}

void ButtonLayer::onMusicOff(Ref* sender) {
  if (sender) {
    click();
    SoundManager::getInstance()->stopSound();
  }
  // The flag is read after stopSound, so the pair reflects the state SoundManager reports.
  // Deriving _musicOn from _musicOff keeps exactly one of them visible.
  _musicOff->setVisible(SoundManager::getInstance()->getSoundFlag());
  _musicOn->setVisible(!_musicOff->isVisible());
  squash(_musicOn);
}

void ButtonLayer::onMusicOn(Ref* sender) {
  if (sender) {
    click();
    SoundManager::getInstance()->playSound();
  }
  _musicOff->setVisible(SoundManager::getInstance()->getSoundFlag());
  _musicOn->setVisible(!_musicOff->isVisible());
  // The press effect goes to the partner of the tapped item, the one meant to take its place in
  // the row.
  squash(_musicOff);
}

void ButtonLayer::onNext(Ref*) {
  click();
  ScreenManager::getInstance()->changeScene(MAP_SCENE, true);
}

void ButtonLayer::onLast(Ref*) { click(); }

void ButtonLayer::onSave(Ref*) {
  SDKManager::getInstance()->hideBanner();
  UiLayer::getInstance()->addChild(PrintScreenView::create());
  click();
  squash(_save);
}

void ButtonLayer::onCommon(Ref*) {
  SDKManager::getInstance()->showCommon();
  click();
  squash(_common);
}

void ButtonLayer::onMap(Ref*) {
  onSetOff(nullptr);
  click();
  ScreenManager::getInstance()->changeScene(MAP_SCENE, true);
}

void ButtonLayer::changeScene() {
  const int scene = ScreenManager::getInstance()->currentScene;
  _last->setVisible(false);
  setVisible(scene != LOGO_SCENE && scene != HOME_SCENE);
  _next->setVisible(scene != MAP_SCENE);
  // Both _next and _map lead to MAP_SCENE, so neither is offered there. This has to be set before
  // onSetOff, which reads the map item's visibility to place _moreGames.
  _map->setVisible(scene != MAP_SCENE);
  onSetOff(nullptr);
  setVisible(false);
}

void ButtonLayer::setNextVisible(bool visible) {
  // A repeated request to show the button stops here, so the particle plays only when it goes from
  // hidden to visible.
  if (_next->isVisible() && visible) return;
  _next->setVisible(visible);
  if (visible) ParManager::getInstance()->addChuXianParticle(_next);
}

bool ButtonLayer::getNextVisible() const { return _next->isVisible(); }

void ButtonLayer::onDropStartAction() {
  const float slide = kDropSlide * scale();
  _setMenu->stopAllActions();
  // The settings menu leaves to the left and the next button to the right by the same distance.
  // Targets are computed from the resting places and not the current ones, so repeated calls do
  // not push them further out.
  _setMenu->runAction(MoveTo::create(kDropSlideTime, Vec2(_setPosition.x - slide, _setPosition.y)));
  _nextMenu->stopAllActions();
  _nextMenu->runAction(MoveTo::create(kDropSlideTime, Vec2(slide, 0)));
  if (_moreGames) {
    _moreGames->stopAllActions();
    // The height of _moreGames depends on whether the menu is folded, so only X gets a fixed
    // target and Y keeps its current value.
    _moreGames->runAction(MoveTo::create(kDropSlideTime, Vec2(_setPosition.x - slide, _moreGames->getPositionY())));
  }
}

void ButtonLayer::onDropEndAction() {
  _setMenu->stopAllActions();
  // Returns to the same resting places that onDropStartAction measures from; stopping the earlier
  // slide first keeps two moves from pulling at one node.
  _setMenu->runAction(MoveTo::create(kDropSlideTime, _setPosition));
  _nextMenu->stopAllActions();
  _nextMenu->runAction(MoveTo::create(kDropSlideTime, Vec2(0, 0)));
  if (_moreGames) {
    _moreGames->stopAllActions();
    _moreGames->runAction(MoveTo::create(kDropSlideTime, Vec2(_setPosition.x, _moreGames->getPositionY())));
  }
}
