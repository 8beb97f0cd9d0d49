#pragma once
// The top layer: drag images, hands, particles, coin flights and the loading
// curtain. Its listener, at fixed priority -99 (before every popup), claims
// and swallows each new touch while a drag image "drop_view" is here or the
// rewarded-video spinner "video_loading" is in UiLayer: one drag at a time,
// and no taps while a video loads. Touches claimed before that keep going to
// their claimers.
#include "kvt/base/Ref.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Layer.h"

namespace kvt {
class Touch;
}  // namespace kvt

class EffectLayer : public kvt::Layer {
 public:
  static constexpr int kTouchPriority = -99;

  static EffectLayer* getInstance();
  ~EffectLayer() override;

  virtual bool onTouchBegan(kvt::Touch* touch, kvt::Event* event);
  kvt::EventListenerTouchOneByOne* getTouchListener() const { return _listener.get(); }

  void onEnter() override;
  void onExit() override;

 protected:
  EffectLayer() = default;

 private:
  void dropListener();
  kvt::RefPtr<kvt::EventListenerTouchOneByOne> _listener;
};
