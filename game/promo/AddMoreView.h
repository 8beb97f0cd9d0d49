#pragma once
// The teaser inside the title screen's more-games button: one random new app
// and two different random hot apps, each with its icon and a shortened name.
// Once the third icon is in place the three wobble in turn; a tap on one
// hands its link to the Java part. It stays hidden until play_anim reveals it
// with its scene file's timeline.
//
// Scene file "apps/add_more_anim_node.csb" (not placed, not scaled): "root"
// whose first three children are the slots (each tagged), and "name_root"
// whose text labels carry the slots' tags.
#include <string>
#include <vector>

#include "promo/PromoSlots.h"
#include "shell/BaseView.h"

class AddMoreView : public BaseView {
 public:
  static constexpr const char* kFile = "apps/add_more_anim_node.csb";
  static constexpr int kPollTag = 1203;
  static constexpr float kHitDiameter = 150;
  static constexpr size_t kNameBytes = 36;

  static AddMoreView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void play_anim();
  void getHttp();
  void addIcon();
  void addIcon(kvt::Node* slot, int list, int index);
  int getSuiJiShu();
  virtual bool getIsClickNodeCircle(kvt::Node* node, const kvt::Vec2& point, float diameter) {
    return BaseView::getIsClickNodeCircle(node, point, diameter);
  }

  // The name as the teaser shows it: whole up to 36 bytes; longer, its first
  // 33 + d bytes when it has d >= 1 hyphens, else 36; never cut inside a
  // UTF-8 character (the cut moves back to the character's start).
  static std::string shortName(const std::string& name);

 protected:
  AddMoreView() = default;
  friend class BaseView;

 private:
  kvt::Node* slotRoot() const;
  kvt::Node* label(kvt::Node* slot) const;
  void wobble();

  bool touchOn = true;
  std::vector<int> pool;
  int filled = 0;
  int current = -1;
  promo::SlotEntries _slots;
};
