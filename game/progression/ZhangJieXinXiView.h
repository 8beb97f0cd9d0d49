#pragma once
// The chapter screen's HUD: the coin count, the feature buttons (tasks,
// achievements and their back button, dish menu, upgrades, skins) with their
// new-badges, and the music, sound-effect and vibration switches. A child of
// ZhangJieView, which keeps it as xinXiView; it lives as long as that view.
//
// A touch it does not claim goes on to the chapter view beneath. During the
// tutorial only the button of the current step reacts.
#include "shell/BaseView.h"

class ZhangJieXinXiView : public BaseView {
 public:
  static constexpr float kBadgeScale = 1.8f;
  static constexpr double kChengJiuLater = 1.5;
  static constexpr double kChengJiuSoon = 0.5;

  static ZhangJieXinXiView* create() { return createView<ZhangJieXinXiView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void addCaiDanNew();
  void addRenWuNew();
  void addPiFuNew();
  // The achievement badge and, once per newly reached achievement, its
  // popup 1.5 s (later) or 0.5 s later.
  void addChengJiuNew(bool later);
  void addShengJiNew();
  // The coin count into "jinbi"/"num".
  void changeXinXi();
  void addSound();
  void addSoundEffect();
  void addSoundZhen();

  // A direct child of the UI node by name, or null.
  kvt::Node* getButton(const char* name) const;
  // The achievements button (true) or, while they are open, the back button.
  void showChengJiu(bool shown);

 protected:
  ZhangJieXinXiView() = default;
  friend class BaseView;

 private:
  void badge(const char* name);
  void removeBadge(kvt::Node* button);
  // The popups of the other features.
  void openRenWuView();
  void openCaiDanView();
  void openPiFuView();
  void openChengJiuOpenView(kvt::Node* target, int id);
};
