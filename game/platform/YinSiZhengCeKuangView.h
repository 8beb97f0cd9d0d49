#pragma once
// The full-screen privacy-policy dialog: the policy text in a vertical
// scroll view under a close bar that keeps clear of the screen's top inset.
// Until the text has come it shows a spinner and asks for it every 0.5 s.
// The banner is hidden while it is open. No screen opens it yet.
//
// Touches: "close" of the close bar removes the dialog; every other touch
// is handed to the scroll view by hand.
#include "kvt/base/Ref.h"
#include "shell/SUIView.h"

namespace kvt {
class ScrollView;
}

class YinSiZhengCeKuangView : public SUIView {
 public:
  static constexpr double kRetry = 0.5;
  static constexpr float kTextWidth = 640;

  static YinSiZhengCeKuangView* create();

  void onRun() override;
  void addBuJu();
  void addNeiRong();

  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onEnter() override;
  void onExit() override;

  kvt::Node* getUINode() const override { return _uiNode.get(); }
  void setUINode(kvt::Node* node) override { _uiNode.reset(node); }
  kvt::Node* getCloseNode() const { return _closeNode.get(); }

 protected:
  YinSiZhengCeKuangView() = default;
  friend class BaseView;

 private:
  kvt::ScrollView* scrollView() const;
  int topInset() const;

  // Owned: the first UI node is not in the tree until the text comes.
  kvt::RefPtr<kvt::Node> _uiNode;
  kvt::WeakRef<kvt::Node> _closeNode;
};
