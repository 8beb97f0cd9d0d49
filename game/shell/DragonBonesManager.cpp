/*
 * Creates a view, fills it with a named armature, then scales and places it in the window for the
 * caller to add to a parent.
 */
#include "shell/DragonBonesManager.h"

#include <new>

#include "kvt/time/Director.h"
#include "shell/DragonBonesView.h"

DragonBonesManager* DragonBonesManager::getInstance() {
  static DragonBonesManager* instance = new (std::nothrow) DragonBonesManager();
  return instance;
}

DragonBonesView* DragonBonesManager::getActionNodeFromDragonBones(const std::string& file, ALIGNTYPE align,
                                                                  SCALETYPE scale, int playTimes) {
  DragonBonesView* view = DragonBonesView::create();
  if (!view) return nullptr;
  view->addDragonBonesAnimate(file, playTimes);
  // Must come before the switch, which reads the fitted scale: at a Y scale of 0.5 the bottom case
  // puts the view at y 302.5. Other alignments stay at (0, 0).
  ReaderManager::applyScale(view, scale, 680, 1210);
  const kvt::Size win = kvt::Director::getInstance()->getWinSize();
  view->setPosition(0, 0);
  switch (align) {
    case ALIGN_CENTER_BOTTOM: view->setPosition(win.width * 0.5f, view->getScaleY() * 605); break;
    case ALIGN_CENTER_TOP: view->setPosition(win.width * 0.5f, win.height - view->getScaleY() * 605); break;
    case ALIGN_CENTER: view->setPosition(win.width / 2, win.height / 2); break;
    default: break;
  }
  return view;
}

void DragonBonesManager::addInitFire() {}
