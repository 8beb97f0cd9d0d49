#pragma once
// The title screen (HOME_SCENE), built after the splash and after a change of
// language. Its only way on is the start button, to the chapter screen.
//
// Clock of a visit: built at 0 s; the title's entrance (its sound and the
// timeline of "kvt_csb/kaichang.csb", once) at 1.5 s; from 3 s the title
// wobbles every 5 s and the start button pulses. The start button can be
// tapped from the first frame; after that tap the view takes no more
// touches, and 2 s later the chapter screen follows with the loading curtain.
//
// Files, both placed against 680 x 1210:
//   "kvt_csb/kaichang_bj.csb"  centred, covering; the UI background node:
//                              "bj", the background of the current chapter's
//                              skin in use
//   "kvt_csb/kaichang.csb"     bottom centre, fitted; the UI node: "title",
//                              "start", "ren" with its eyelids "yanpi"
// Added by code: the age-rating badge (top right) and the notice badge "fcm"
// (top centre; a tap asks the Java part to show its notice), and the
// publisher's widgets: customer service, more games, the privacy-policy
// button, rating and the language bubble.
#include <string>

#include "shell/BaseView.h"

class HomeView : public BaseView {
 public:
  static constexpr const char* kBgFile = "kvt_csb/kaichang_bj.csb";
  static constexpr const char* kFile = "kvt_csb/kaichang.csb";
  static constexpr const char* kEnglishTitle = "PNG/KC/biaoti_e.png";
  static constexpr const char* kAgeBadge = "Cadpa.png";
  static constexpr const char* kNoticeBadge = "fcm.png";
  static constexpr const char* kEnglishNoticeBadge = "fcm_en.png";
  static constexpr const char* kNoticeName = "fcm";
  static constexpr const char* kEntranceSound = "sound/kaichang/biaoti_chuxian.mp3";
  static constexpr const char* kStartSound = "sound/kaichang/kaishi.mp3";
  static constexpr const char* kStartParticle = "particle/kaichang/particle_ks.plist";

  static constexpr double kEntranceDelay = 1.5;   // build -> title entrance
  static constexpr double kIdleDelay = 1.5;       // entrance -> wobble and pulse
  static constexpr double kStartSwitchDelay = 2;  // start tapped -> chapter screen
  static constexpr double kWobbleWait = 5;
  static constexpr float kWidgetY = 25;
  // The notice badge is drawn 1.4 times the fit scale.
  static constexpr float kNoticeScale = 1.4f;
  static constexpr float kNoticeGap = 50;

  static HomeView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The title's entrance: sound and timeline, then the idle animations.
  void addStartAction();
  // The title's wobble and the start button's pulse, for ever.
  void addAction();
  // After the start tap: sound, burst, squash, and the switch 2 s later.
  void onStart();

  // The background of a chapter whose skin is in use at `level`: level 1 has
  // the plain one.
  static std::string getBackground(int chapter, int level);
  // The band the safe area leaves at the top of the window.
  static float getTopInset();

 protected:
  HomeView() = default;
  friend class BaseView;

 private:
  kvt::Node* ui(const char* name) const;
  void addBackground();
  void addPublisherWidgets(float topInset);
  void addBadges(float topInset);
};
