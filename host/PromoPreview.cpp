/*
 * Plays a fixed series of panels and pictures once, started by the first frame that has a HomeView
 * on screen. look() puts the main steps on the scheduler together; steps that open a popup add
 * their own picture step a second later. The scheduler then drives everything, and later calls of
 * look() return at once.
 */
#include "PromoPreview.h"

#include <cstdio>

#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "platform/KeFuView.h"
#include "platform/PingFenView.h"
#include "progression/HomeView.h"
#include "promo/AppView.h"
#include "promo/CaiNiXiHuanView.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"

namespace host {

// The scheduled steps hold a bare `this`, so those still waiting must go before the object does.
PromoPreview::~PromoPreview() { kvt::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void PromoPreview::look() {
  if (_started) return;
  kvt::Node* screen = MainLayer::getInstance()->getUINode();
  if (!dynamic_cast<HomeView*>(screen)) return;
  _started = true;
  // Time for the lists and the icons to come and the teaser to slide in.
  at(4, &PromoPreview::widgetsPicture);
  // The delays all count from this same frame: the panel opens at 5 s and is pictured at 9 s,
  // which leaves it four seconds to fill.
  at(5, &PromoPreview::panel);
  at(9, &PromoPreview::panelPicture);
  at(10, &PromoPreview::suggested);
  at(13, &PromoPreview::service);
  at(15, &PromoPreview::rating);
}

// Each step runs once, under a key of its own such as "promo0", since they all share one target.
void PromoPreview::at(float seconds, void (PromoPreview::*step)()) {
  kvt::Director::getInstance()->getScheduler()->schedule([this, step](float) { (this->*step)(); }, this, 0, 0, seconds,
                                                         false, "promo" + std::to_string(_serial++));
}

void PromoPreview::picture(const std::string& what) {
  const std::string path = _out + "/promo-" + what + ".png";
  if (_shoot && _shoot(path)) std::printf("picture: %s\n", path.c_str());
}

void PromoPreview::widgetsPicture() { picture("HomeView-buttons"); }

void PromoPreview::panel() {
  kvt::Scene* scene = kvt::Director::getInstance()->getRunningScene();
  if (!scene) return;
  std::printf("promo: a more-apps panel opens\n");
  AppView* view = AppView::create();
  _panel = view;
  scene->addChild(view);
}

void PromoPreview::panelPicture() {
  picture("AppView");
  // The weak reference is null if the panel has already gone.
  if (kvt::Node* p = _panel.get()) p->removeFromParent();
}

void PromoPreview::suggested() {
  UiLayer::getInstance()->addChild(CaiNiXiHuanView::create());
  at(1, &PromoPreview::suggestedPicture);
}
void PromoPreview::suggestedPicture() { picture("CaiNiXiHuanView"); }

void PromoPreview::service() {
  // Clears whatever popups are still up, so the next one is pictured alone.
  UiLayer::getInstance()->removeAllChildren();
  UiLayer::getInstance()->addSUINode(KeFuView::create());
  at(1, &PromoPreview::servicePicture);
}
void PromoPreview::servicePicture() { picture("KeFuView"); }

void PromoPreview::rating() {
  UiLayer::getInstance()->removeAllChildren();
  UiLayer::getInstance()->addSUINode(PingFenView::create());
  at(1, &PromoPreview::ratingPicture);
}
void PromoPreview::ratingPicture() {
  picture("PingFenView");
  UiLayer::getInstance()->removeAllChildren();
}

}  // namespace host
