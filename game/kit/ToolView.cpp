/*
 * Turns touches on a tool tray into drags and taps, and moves, hides and resets the tools.
 * onTouchBegan makes the hit tool the click node, and a drag that starts clears it again, so
 * onTouchMoved and onTouchEnded take a null click node to mean that a drag is running. onEnter
 * must have recorded the homes before initTool or onToolClickDropMoveEnd can put a tool back. The
 * click effects act on the current click or drop node, so they have to be called while it is set.
 */
#include "kit/ToolView.h"

#include <cmath>
#include <cstdlib>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"
#include "platform/CollectionManager.h"
#include "platform/RewardVideoManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using kvt::Vec2;

namespace {

bool endsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

constexpr double kJumpTime = 0.5;
constexpr float kJumpHeight = 50;
constexpr double kLiftTime = 0.2;
constexpr float kLift = 30;

}  // namespace

bool ToolView::onToolDropBegan(kvt::Touch*) { return false; }
void ToolView::onToolDropMoved(kvt::Touch*) {}
void ToolView::onToolDropEnded(kvt::Touch*) {}
void ToolView::onToolClick(kvt::Touch*) {}
void ToolView::onCloseHeZi(const std::string&) {}

kvt::Node* ToolView::getToolNode() const {
  kvt::Node* ui = getUINode();
  kvt::Node* tools = ui ? ui->getChildByName("tool") : nullptr;
  if (!tools) kvt::log("ToolView: no \"tool\" in the UI node");
  return tools;
}

bool ToolView::isLocked(kvt::Node* node) { return RewardVideoManager::getInstance()->getNodeIsLock(node); }

// The drop type goes back to TOOL_DROP_TOUCH at each enter, so a subclass that wants
// TOOL_DROP_PULL sets it after this call.
void ToolView::onEnter() {
  setDropType(TOOL_DROP_TOUCH);
  DropView::onEnter();
  forEachTool([this](kvt::Node* group, kvt::Node* tool) {
    _homes.push_back({group->getName() + tool->getName(), tool->getTag(), tool->getPosition(), tool->getRotation()});
    RewardVideoManager::getInstance()->addNodeLock(tool, 0.2f);
  });
}

// The group's name is part of the key so that equal tool names in two groups keep separate homes;
// the tag tells apart the shadows, which share one name. A tool without a parent has no key and
// gives null.
const TOOLPOSITION* ToolView::homeOf(kvt::Node* tool) const {
  if (!tool || !tool->getParent()) return nullptr;
  const std::string name = tool->getParent()->getName() + tool->getName();
  for (const TOOLPOSITION& home : _homes)
    if (home.name == name && home.tag == tool->getTag()) return &home;
  return nullptr;
}

bool ToolView::onTouchBegan(kvt::Touch* touch, kvt::Event*) {
  _startPoint = touch->getLocation();
  setClickNode(nullptr);
  kvt::Node* tools = getToolNode();
  if (!tools) return false;
  for (kvt::Node* group : tools->getChildren()) {
    const auto& items = group->getChildren();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      kvt::Node* tool = *it;
      if (tool->getName() == "noclick" || tool->getName() == "yingzi") continue;
      if (!getIsClickNode(tool, _startPoint)) continue;
      setClickNode(tool);
      // The click node is set before the hook runs so that the hook can tell which tool is
      // dragged. A locked tool skips the hook and stays the click node, so its release reaches the
      // lock branch of onTouchEnded.
      if (getDropType() == TOOL_DROP_TOUCH && !isLocked(tool) && onToolDropBegan(touch)) setClickNode(nullptr);
      return true;
    }
  }
  return false;
}

void ToolView::onTouchMoved(kvt::Touch* touch, kvt::Event*) {
  kvt::Node* click = getClickNode();
  if (!click) {
    onToolDropMoved(touch);
    return;
  }
  if (click->getName() == "bg" || getDropType() != TOOL_DROP_PULL) return;
  const float s = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  const Vec2 p = touch->getLocation();
  // With s = 1 and a vertical bar, a touch begun at x 600 counts as pulled from x 540 on. If the
  // hook refuses, the click node stays and the next move asks again.
  const bool pulled = getIsVertical() ? _startPoint.x - p.x >= kPullDistance * s : p.y - _startPoint.y >= kPullDistance * s;
  if (pulled && !isLocked(click) && onToolDropBegan(touch)) setClickNode(nullptr);
}

void ToolView::onTouchEnded(kvt::Touch* touch, kvt::Event*) {
  kvt::Node* click = getClickNode();
  if (!click) {
    CollectionManager::getInstance()->openCollect();
    onToolDropEnded(touch);
    return;
  }
  const Vec2 d = touch->getLocation() - _startPoint;
  // The cast drops the fraction, so a wander of 50.9 units is still a tap and 51 is not.
  if (std::abs(static_cast<int>(d.x)) > kTapWander || std::abs(static_cast<int>(d.y)) > kTapWander) return;
  if (click->getName() == "bg") return;
  SoundManager::getInstance()->playEffect(kClickSound);
  if (isLocked(click)) {
    RewardVideoManager::getInstance()->onClickNodeLock(click, false);
    return;
  }
  CollectionManager::getInstance()->openCollect();
  onToolClick(touch);
}

void ToolView::initTool() {
  forEachTool([this](kvt::Node*, kvt::Node* tool) {
    // Stopped first, or a running move or swing would carry the tool off again after it is put
    // home.
    tool->stopAllActions();
    tool->setVisible(true);
    if (const TOOLPOSITION* home = homeOf(tool)) {
      tool->setPosition(home->position);
      tool->setRotation(home->rotation);
    }
  });
  // Must come last: the loop has just shown the open pictures too, and the null box hides them and
  // shows the closed ones.
  onDecodeHeZiState(nullptr);
}

// The part before the separator links the two pictures of a box: "a_guan" and "a_kai" both give
// "a". A tap on "a_guan" shows "a_kai", hides "a_guan" and closes the other boxes. A tap on
// "a_kai", or a null box, hides all open pictures and shows all closed ones.
void ToolView::onDecodeHeZiState(kvt::Node* box) {
  std::string base;
  bool hasBase = false, tappedKai = false;
  if (box && box->getName().size() > 4) {
    const std::string& name = box->getName();
    if (endsWith(name, "kai")) {
      base = name.substr(0, name.size() - 4);
      hasBase = tappedKai = true;
    } else if (endsWith(name, "guan")) {
      base = name.substr(0, name.size() - 5);
      hasBase = true;
      _openHeZi = base;
    }
  }
  forEachTool([&](kvt::Node*, kvt::Node* tool) {
    const std::string& name = tool->getName();
    if (name.size() > 3) {
      if (endsWith(name, "kai")) {
        const bool mine = hasBase && name.substr(0, name.size() - 4) == base;
        tool->setVisible(mine && !tappedKai);
      } else if (endsWith(name, "guan")) {
        const bool mine = name.size() >= 5 && hasBase && name.substr(0, name.size() - 5) == base;
        tool->setVisible(!mine || tappedKai);
      }
    }
    // Shadows are in the walk as well; they take their visibility from their tool, after the box
    // rule has settled it.
    if (name == "yingzi") return;
    if (kvt::Node* shadow = getYingZi(tool)) shadow->setVisible(tool->isVisible());
  });
}

void ToolView::addComeAction(int dir, bool lock) {
  setVisible(true);
  // Also drops an exit still under way, whose Hide would otherwise blank the tray after it came
  // in.
  stopAllActions();
  const kvt::Size win = kvt::Director::getInstance()->getWinSize();
  if (dir == TOOL_COME_RIGHT) {
    setPositionX(win.width / 680 * kSlideDistance);
  } else if (dir == TOOL_COME_DOWN) {
    setPositionY(-(win.height / 1210 * kSlideDistance));
  } else {
    return;
  }
  kvt::FiniteTimeAction* move = kvt::EaseBackOut::create(kvt::MoveTo::create(kSlideTime, Vec2(0, 0)));
  if (!lock) {
    runAction(move);
    return;
  }
  clearEvent(true);
  runAction(kvt::Sequence::create(move, kvt::CallFunc::create([this] { clearEvent(false); })));
}

// Without the lock flag the tray ends off the screen but stays visible; with it the tray is hidden
// too. An unknown direction stops the running actions and moves nothing.
void ToolView::addExitAction(int dir, bool lock) {
  stopAllActions();
  const kvt::Size win = kvt::Director::getInstance()->getWinSize();
  Vec2 to;
  if (dir == TOOL_EXIT_RIGHT) {
    to = Vec2(win.width / 680 * kSlideDistance, 0);
  } else if (dir == TOOL_EXIT_DOWN) {
    to = Vec2(0, -(win.height / 1210 * kSlideDistance));
  } else {
    return;
  }
  kvt::FiniteTimeAction* move = kvt::EaseBackIn::create(kvt::MoveTo::create(kSlideTime, to));
  if (!lock) {
    runAction(move);
    return;
  }
  // The touch stays off until the next come-in with the lock flag.
  clearEvent(true);
  runAction(kvt::Sequence::create(move, kvt::Hide::create()));
}

void ToolView::addTanChuBtn(kvt::Node* node) {
  if (!node) return;
  const std::vector<kvt::Node*> children = node->getChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    kvt::Node* child = children[i];
    const Vec2 place = child->getPosition();
    child->setVisible(false);
    child->runAction(kvt::Sequence::create(
        kvt::DelayTime::create(0.1 + 0.2 * static_cast<double>(i)), kvt::CallFunc::create([child, place] {
          child->setPosition(place + Vec2(200, 0));
          child->setVisible(true);
        }),
        kvt::EaseBackOut::create(kvt::MoveTo::create(0.5, place))));
  }
  clearEvent(true);
  // Child i is in place at 0.6 + 0.2 * i seconds. With three children that is 0.6, 0.8 and 1.0,
  // and the touch comes back at 1.2, after the last one.
  runAction(kvt::Sequence::create(kvt::DelayTime::create(0.6 + 0.2 * static_cast<double>(children.size())),
                                  kvt::CallFunc::create([this] { clearEvent(false); })));
}

void ToolView::onToolClickJump() {
  kvt::Node* click = getClickNode();
  if (!click) return;
  click->runAction(kvt::JumpBy::create(kJumpTime, Vec2(0, 0), kJumpHeight, 1));
  if (kvt::Node* shadow = getYingZi(click))
    shadow->runAction(kvt::Sequence::create(kvt::Hide::create(), kvt::DelayTime::create(kJumpTime), kvt::Show::create()));
}

void ToolView::onToolClickMove() {
  kvt::Node* click = getClickNode();
  if (!click) return;
  click->runAction(kvt::MoveBy::create(kLiftTime, Vec2(0, kLift)));
  if (kvt::Node* shadow = getYingZi(click)) shadow->setVisible(false);
}

void ToolView::onToolClickGray() {
  kvt::Node* click = getClickNode();
  if (!click) return;
  click->setColor(kvt::Color3B{100, 100, 100});
  if (kvt::Node* shadow = getYingZi(click)) shadow->setVisible(false);
}

// RotateTo takes absolute angles, so the swing runs between -15 and 15 whatever the angle before.
// It goes on until the tool's actions are stopped, as initTool does.
void ToolView::onToolClickShake() {
  kvt::Node* click = getClickNode();
  if (!click) return;
  click->runAction(kvt::RepeatForever::create(
      kvt::Sequence::create(kvt::RotateTo::create(0.5, -15), kvt::RotateTo::create(0.5, 15))));
}

// Two actions run side by side: the swing repeats without end, the lift happens once.
// onToolClickDropMoveEnd undoes both.
void ToolView::onToolClickDropMove() {
  kvt::Node* drop = getDropNode();
  if (!drop) return;
  drop->runAction(kvt::RepeatForever::create(
      kvt::Sequence::create(kvt::RotateTo::create(0.5, -20), kvt::RotateTo::create(0.5, 20))));
  drop->runAction(kvt::MoveBy::create(kLiftTime, Vec2(0, kLift)));
  if (kvt::Node* shadow = getYingZi(drop)) shadow->setVisible(false);
}

void ToolView::onToolClickDropMoveEnd() {
  kvt::Node* drop = getDropNode();
  if (!drop) {
    initTool();
    return;
  }
  drop->stopAllActions();
  if (const TOOLPOSITION* home = homeOf(drop)) {
    drop->setRotation(home->rotation);
    drop->setPosition(home->position);
  }
  if (kvt::Node* shadow = getYingZi(drop))
    if (drop->isVisible()) shadow->setVisible(true);
}

// Compares the tool's own name, without its group; the first match in child order wins. With
// reset, a tool already jumping is stopped and sent home; without it, that tool keeps jumping.
void ToolView::onForeverJumpTool(const std::string& name, bool reset) {
  if (reset) initTool();
  kvt::Node* found = nullptr;
  forEachTool([&](kvt::Node*, kvt::Node* tool) {
    if (!found && tool->getName() == name) found = tool;
  });
  if (!found) return;
  found->stopAllActions();
  found->runAction(kvt::RepeatForever::create(kvt::JumpBy::create(kJumpTime, Vec2(0, 0), kJumpHeight, 1)));
  // Opacity rather than visibility, so the shadow stays unseen even when onDecodeHeZiState makes
  // it visible with its tool.
  if (kvt::Node* shadow = getYingZi(found)) shadow->setOpacity(0);
}
