#pragma once
// The global button layer between MainLayer and UiLayer: a settings button in
// the top-left corner that folds out a column (home, music, rate, map; the
// save button is never shown), a pulsing next button in the top-right corner,
// and the more-games button under the column.
//
// The layer is built once, on first use, and is kept hidden: it hides itself
// at the end of its build, and every screen switch ends with it hidden again
// (changeScene). No screen shows it; a later screen can show it with a plain
// visibility change. While the column is open the layer claims every touch,
// and any touch closes the column.
//
// The buttons are menu items scaled to 0.8 x getScreenSmallScale(680, 1210)
// (s); every fold move takes 0.3 s with a turn and a 0.1 s turn back.
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"
#include "kvt/scene/Layer.h"

namespace kvt {
class Event;
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Touch;
}  // namespace kvt

class ButtonLayer : public kvt::Layer {
 public:
  static ButtonLayer* getInstance();
  ~ButtonLayer() override;

  static constexpr double kFoldTime = 0.3;
  static constexpr double kDropSlideTime = 0.3;
  static constexpr float kDropSlide = 320;  // times s
  static constexpr float kMoreGamesGap = 20;

  // Opens and closes the settings column; a null sender plays no sound.
  void onSetOn(kvt::Ref* sender);
  void onSetOff(kvt::Ref* sender);
  void onHome(kvt::Ref* sender);
  void onMusicOff(kvt::Ref* sender);
  void onMusicOn(kvt::Ref* sender);
  void onNext(kvt::Ref* sender);
  void onLast(kvt::Ref* sender);
  void onSave(kvt::Ref* sender);
  void onCommon(kvt::Ref* sender);
  void onMap(kvt::Ref* sender);

  // Shows or hides the next button; showing it plays the appear sparkle,
  // unless it is already shown.
  virtual void setNextVisible(bool visible);
  bool getNextVisible() const;
  // Called on every screen switch: the buttons of the new screen, the column
  // closed, and the layer hidden.
  virtual void changeScene();
  // A drag started or ended: the buttons slide 320 x s sideways and back.
  virtual void onDropStartAction();
  virtual void onDropEndAction();

  virtual bool onTouchBegan(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchEnded(kvt::Touch* touch, kvt::Event* event);
  void onEnter() override;
  void onExit() override;

  // The buttons, for the views that fly to them and for tests.
  kvt::MenuItemImage* getSetOnButton() const { return _setOn; }
  kvt::MenuItemImage* getSetOffButton() const { return _setOff; }
  kvt::MenuItemImage* getHomeButton() const { return _home; }
  kvt::MenuItemImage* getMusicOffButton() const { return _musicOff; }
  kvt::MenuItemImage* getMusicOnButton() const { return _musicOn; }
  kvt::MenuItemImage* getNextButton() const { return _next; }
  kvt::MenuItemImage* getLastButton() const { return _last; }
  kvt::MenuItemImage* getSaveButton() const { return _save; }
  kvt::MenuItemImage* getCommonButton() const { return _common; }
  kvt::MenuItemImage* getMapButton() const { return _map; }
  kvt::Node* getMoreGamesView() const { return _moreGames; }
  kvt::Menu* getSetMenu() const { return _setMenu; }
  kvt::Menu* getNextMenu() const { return _nextMenu; }
  kvt::Vec2 getSetPosition() const { return _setPosition; }
  // The pitch of the column's rows (e) and of its columns (f).
  float getRowPitch() const;
  float getColumnPitch() const;

 protected:
  ButtonLayer() = default;
  void onRun();

 private:
  kvt::MenuItemImage* makeItem(const char* image, void (ButtonLayer::*handler)(kvt::Ref*));
  // The fold move: eased 0.3 s move with a turn to `angle`, a 0.1 s turn
  // back; hidden on arrival when `hide`.
  static void fold(kvt::Node* node, const kvt::Vec2& to, float angle, bool opening, bool hide);
  float scale() const;
  void squash(kvt::Node* node);

  // Children of the menus and of this layer, which hold them for the run.
  kvt::MenuItemImage* _setOn = nullptr;
  kvt::MenuItemImage* _setOff = nullptr;
  kvt::MenuItemImage* _home = nullptr;
  kvt::MenuItemImage* _musicOff = nullptr;
  kvt::MenuItemImage* _musicOn = nullptr;
  kvt::MenuItemImage* _next = nullptr;
  kvt::MenuItemImage* _last = nullptr;
  kvt::MenuItemImage* _save = nullptr;
  kvt::MenuItemImage* _common = nullptr;
  kvt::MenuItemImage* _map = nullptr;
  kvt::Node* _moreGames = nullptr;
  kvt::Menu* _setMenu = nullptr;
  kvt::Menu* _nextMenu = nullptr;
  float _margin = 10;
  kvt::Vec2 _setPosition;
  kvt::RefPtr<kvt::EventListenerTouchOneByOne> _listener;
};
