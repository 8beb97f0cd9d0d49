#pragma once
// Small views for game tests: they record the touches they see and claim
// every touch that lands on them (or every touch, or none).
#include <functional>
#include <string>
#include <vector>

#include "kvt/base/Geometry.h"
#include "shell/BaseView.h"
#include "shell/SUIView.h"

namespace kvt_test {

enum class Claim { None, OnHit, All };

struct TouchLog {
  std::vector<int> began, moved, ended;  // touch ids, in order
  void clear() { began.clear(); moved.clear(); ended.clear(); }
};

// A screen: a full-window box at scene-graph priority.
class RecordingView : public BaseView {
 public:
  static RecordingView* create(Claim claim = Claim::OnHit);
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  Claim claim = Claim::OnHit;
  TouchLog touches;
  // Runs inside onTouchEnded, after it is recorded.
  std::function<void()> onEnded;

 protected:
  RecordingView() = default;
  friend class BaseView;
};

// A popup: the gray layer, then a full-window UI node scaled by `uiScale`.
class RecordingPopup : public SUIView {
 public:
  static RecordingPopup* create(Claim claim = Claim::All, float uiScale = 1.0f);
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  Claim claim = Claim::All;
  float uiScale = 1.0f;
  TouchLog touches;
  std::function<void()> onEnded;
  // The fixed priority its listener got, or 0 without one.
  int priority() const;

 protected:
  RecordingPopup() = default;
  friend class BaseView;
};

}  // namespace kvt_test
