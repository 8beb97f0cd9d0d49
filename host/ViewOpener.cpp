/*
 * Opens a list of views at their set times and pictures each one after it has had time to settle.
 * look() drives everything from the director's total time: it first takes the pictures that are
 * due, then clears away the previous view and opens the next ones. open() builds a view by name
 * and hands back a settle time, from which look() queues the picture in _shots. _next only moves
 * forward through _views, so the entries need ascending times; an early one listed behind a later
 * one waits for it.
 */
#include "ViewOpener.h"

#include <cstdio>

#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/MenuItemImage.h"
#include "platform/CollectCardView.h"
#include "platform/CollectionManager.h"
#include "platform/CollectionView.h"
#include "platform/DailyManager.h"
#include "platform/DailyView.h"
#include "platform/KanShiPinView.h"
#include "platform/MapManager.h"
#include "platform/TrophyManager.h"
#include "platform/TrophyView.h"
#include "platform/TuiChuView.h"
#include "platform/YinSiZhengCeKuangView.h"
#include "promo/AppView.h"
#include "shell/ButtonLayer.h"
#include "shell/HeadManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"

namespace host {

ViewOpener::ViewOpener(std::vector<OpenedView> views, std::string outDir,
                       std::function<bool(const std::string&)> shoot)
    : _views(std::move(views)), _out(std::move(outDir)), _shoot(std::move(shoot)) {}

void ViewOpener::look() {
  kvt::Director* d = kvt::Director::getInstance();
  const double now = d->getTotalTime();
  // Pictures come before openings, so a view opened at 5.0 with a settle of 1.0 is still on screen
  // for its picture when the next view is due at 6.0.
  for (auto it = _shots.begin(); it != _shots.end();) {
    // The small tolerance keeps rounding in the summed frame times from delaying a picture by a
    // frame.
    if (now + 1e-9 < it->at) {
      ++it;
      continue;
    }
    const std::string path = _out + "/view-" + it->name + ".png";
    if (_shoot && _shoot(path)) std::printf("picture: %s\n", path.c_str());
    // The entry goes whether or not the picture succeeded, so a failed one is not tried again.
    it = _shots.erase(it);
  }
  // A long frame can make several entries due; they all open in this call, each clearing the one
  // before.
  while (_next < _views.size() && now + 1e-9 >= _views[_next].at) {
    const std::string& name = _views[_next++].view;
    double settle = 1.0;
    // One view at a time: the popups of the view before go.
    UiLayer::getInstance()->removeAllChildren();
    ButtonLayer::getInstance()->setVisible(false);
    HeadManager::getInstance()->removeMoveHead();
    // The exit panel is added to the scene itself, so emptying the popup layer does not reach it;
    // it has to be removed by name.
    if (kvt::Scene* scene = d->getRunningScene())
      for (const char* panel : {TuiChuView::kName, AppView::kName}) scene->removeChildByName(panel);
    if (!open(name, settle)) {
      std::printf("open: no view named %s; skipped\n", name.c_str());
      continue;
    }
    std::printf("open: %s (at %.2f s)\n", name.c_str(), now);
    // The wait counts from the actual opening: a map due at 10.0 but opened at 10.02 is pictured
    // from 13.52 on.
    _shots.push_back({name, now + settle});
  }
}

// Branches that leave `settle` alone keep the caller's 1.0 second.
bool ViewOpener::open(const std::string& name, double& settle) {
  UiLayer* ui = UiLayer::getInstance();
  if (name == "map") {
    for (int id = 1; id <= 4; ++id) MapManager::getInstance()->openMap(id);
    MapManager::getInstance()->setCurrentMap(3);
    ScreenManager::getInstance()->changeScene(MAP_SCENE, true);
    settle = 3.5;  // past the loading curtain
  } else if (name == "buttons") {
    ButtonLayer* b = ButtonLayer::getInstance();
    b->setVisible(true);
    b->onSetOn(b->getSetOnButton());
  } else if (name == "collection") {
    // Ids count from 1 and the list from 0, so id 12 marks entry 11 and the list needs at least
    // twelve entries.
    for (int id : {1, 2, 5, 7, 8, 12}) CollectionManager::getInstance()->collectList[static_cast<size_t>(id - 1)].open = true;
    ui->addSUINode(CollectionView::create());
  } else if (name == "card") {
    CollectCardView* card = CollectCardView::create();
    card->addCollectCard(5);
    ui->addChild(card);
  } else if (name == "daily") {
    DailyManager::getInstance()->openDailyView();
    ui->addChild(DailyView::create());
  } else if (name == "trophy") {
    for (int id : {1, 2, 4, 5, 9}) TrophyManager::getInstance()->openTrophy(id);
    TrophyManager::getInstance()->setNewOpenTrophy(0);
    // The shelf takes the place of whatever the main layer showed, unlike the popups, which lie
    // over it.
    MainLayer::getInstance()->removeAllChildren();
    MainLayer::getInstance()->addUINode(TrophyView::create());
  } else if (name == "trophy-open") {
    TrophyManager::getInstance()->openTrophy(6);
    TrophyManager::getInstance()->getIsNewOpenTrophy();
  } else if (name == "screenshot") {
    ButtonLayer::getInstance()->onSave(ButtonLayer::getInstance()->getSaveButton());
  } else if (name == "video-coins") {
    ui->addSUINode(KanShiPinView::create());
  } else if (name == "policy") {
    ui->addSUINode(YinSiZhengCeKuangView::create());
    settle = 2.0;  // the text comes from the web service
  } else if (name == "exit") {
    if (kvt::Scene* scene = kvt::Director::getInstance()->getRunningScene()) scene->addChild(TuiChuView::create());
    settle = 1.5;
  } else {
    return false;
  }
  return true;
}

}  // namespace host
