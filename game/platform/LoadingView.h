#pragma once
// The loading curtain of a screen switch. ScreenManager adds it to EffectLayer
// at z 200 and runs the switch's steps on it; while it is up no new touch gets
// past it: it claims and swallows every touch ahead of every other listener,
// fixed-priority ones included (popups, lists, panels, EffectLayer's blocker),
// so nothing of the old or the new screen can be tapped during a switch.
// onClear() fades it out tile by tile towards the top right over 1.5 s and
// then removes it; it keeps taking touches until it is gone.
//
// Contents: the background "loading/loading_bj.csb" (centred, covering the
// window) and the animation "loading/loading.csb" (centred, fitted, at 0.6),
// both with their timelines looping.
#include "kvt/base/Ref.h"
#include "kvt/input/EventListener.h"
#include "kvt/render/NodeGrid.h"

namespace kvt {
class Touch;
}  // namespace kvt

class LoadingView : public kvt::NodeGrid {
 public:
  static constexpr const char* kBackground = "loading/loading_bj.csb";
  static constexpr const char* kAnimation = "loading/loading.csb";
  static constexpr double kClearTime = 1.5;
  static constexpr int kClearTiles = 8;
  // Ahead of every fixed priority the game uses (the screenshot view's -100
  // is the lowest of them).
  static constexpr int kTouchPriority = -1000000;

  static LoadingView* create();
  ~LoadingView() override;

  virtual bool onTouchBegan(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchMoved(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchEnded(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchCancelled(kvt::Touch* touch, kvt::Event* event);

  void onClear();

  void onEnter() override;
  void onExit() override;

 protected:
  LoadingView() = default;

 private:
  void dropListener();
  kvt::RefPtr<kvt::EventListenerTouchOneByOne> _listener;
};
