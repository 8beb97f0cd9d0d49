#pragma once
// The exit dialog: up to three random apps of the exit list (tuichu) beside
// an exit button ("tuichu", asks the Java part to quit), a more-apps button
// ("more_apps", opens the more-apps panel over it) and "close" (slides it
// out to the right). It slides in from the left. A tap on an app hands that
// entry's own link to the Java part, also when two entries share a name.
//
// Until the exit list is ready the slots show spinners and the dialog looks
// again every 0.1 s (action tag 1201); a slot whose picture has not come
// asks for it and looks again every 0.1 s.
//
// Like the more-apps panel it goes straight into the running scene, takes
// touches at the fixed priority -10 with its own listener, is named
// "tuichu_view" while it is there, and keeps the banner hidden until the
// last such panel has gone. No screen opens it yet.
#include <vector>

#include "promo/SlotEntries.h"
#include "shell/SUIView.h"

class TuiChuView : public SUIView {
 public:
  static constexpr int kPriority = -10;
  static constexpr int kPollTag = 1201;
  static constexpr double kPoll = 0.1;
  static constexpr int kMostApps = 3;
  static constexpr const char* kName = "tuichu_view";
  static constexpr const char* kRemovedName = "removed_tuichu_view";

  static TuiChuView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onEnter() override;
  void onExit() override;

  // Starts the fill once the exit list is ready.
  void getHttp();
  // Fills the next slot.
  void addIcon();
  // Fills `slot` with exit-list entry `index` once its picture is there.
  void addIcon(kvt::Node* slot, int index);
  // A random index not drawn yet; -1 when none is left.
  int getSuiJiShu();

 protected:
  TuiChuView() = default;
  friend class BaseView;

 private:
  kvt::Node* slots() const;
  void startFill();

  bool _touchOn = true;
  std::vector<int> _pool;
  int _current = -1;
  int _filled = 0;
  promo::SlotEntries _entries;
};
