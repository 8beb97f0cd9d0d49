/*
 * Turns a scene file into a node that is scaled and then placed against the window, optionally
 * with its timeline running. Scaling has to come before placing, because the placement offsets are
 * computed from the node's current scale.
 */
#include "shell/ReaderManager.h"

#include "kvt/base/Log.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"
#include "shell/ScreenManager.h"

using namespace kvt;

void ReaderManager::applyScale(Node* node, SCALETYPE scale, float w, float h) {
  ScreenManager* s = ScreenManager::getInstance();
  switch (scale) {
    case SCALE_BIG: node->setScale(s->getScreenBigScale(w, h)); break;
    case SCALE_SMALL: node->setScale(s->getScreenSmallScale(w, h)); break;
    case SCALE_FULL: node->setScale(s->getScreenFullScaleX(w), s->getScreenFullScaleY(h)); break;
    case SCALE_FULL_X: node->setScale(s->getScreenFullScaleX(w)); break;
    case SCALE_FULL_Y: node->setScale(s->getScreenFullScaleY(h)); break;
    default: break;
  }
}

void ReaderManager::applyAlign(Node* node, ALIGNTYPE align, float w, float h) {
  const Size win = Director::getInstance()->getWinSize();
  const float W = win.width, H = win.height;
  // The size is the caller's design size, not the node's content size. In a 1000 x 1210 window, a
  // 680 x 1210 design at scale 1 gives sw = 680, so ALIGN_CENTER_TOP lands at ((1000 - 680) / 2,
  // 0) = (160, 0).
  const float sw = w * node->getScaleX(), sh = h * node->getScaleY();
  node->setPosition(0, 0);
  switch (align) {
    case ALIGN_CENTER:
      node->setAnchorPoint(Vec2(0.5f, 0.5f));
      node->setPosition(W / 2, H / 2);
      break;
    // The cases that subtract sw or sh keep the anchor the node came with; their offsets fit a
    // node anchored at its lower left corner.
    case ALIGN_LEFT_TOP: node->setPosition(0, H - sh); break;
    case ALIGN_LEFT_CENTER: node->setPosition(0, (H - sh) * 0.5f); break;
    case ALIGN_CENTER_TOP: node->setPosition((W - sw) * 0.5f, H - sh); break;
    case ALIGN_RIGHT_BOTTOM:
      node->setAnchorPoint(Vec2(1, 0));
      node->setPosition(W, 0);
      break;
    case ALIGN_RIGHT_TOP: node->setPosition(W - sw, H - sh); break;
    case ALIGN_RIGHT_CENTER: node->setPosition(W - sw, (H - sh) * 0.5f); break;
    case ALIGN_CENTER_BOTTOM:
      node->setAnchorPoint(Vec2(0.5f, 0));
      node->setPosition(W * 0.5f, 0);
      break;
    default: break;  // ALIGN_NONE, ALIGN_LEFT_BOTTOM and unlisted values stay at (0, 0)
  }
}

Node* ReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h) {
  Node* node = SceneReader::createNode(file);
  if (!node) {
    log("ReaderManager: scene file '%s' could not be loaded; an empty node stands in", file.c_str());
    node = Node::create();
  }
  applyScale(node, scale, w, h);
  applyAlign(node, align, w, h);
  return node;
}

Node* ReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool loop,
                                             float w, float h) {
  Node* node = getNodeFromStudio(file, align, scale, w, h);
  // A file without a timeline still yields its node, just with nothing running on it.
  if (Timeline* t = getActionFromStudio(file, loop)) node->runAction(t);
  return node;
}

Timeline* ReaderManager::getActionFromStudio(const std::string& file, bool loop) {
  Timeline* t = SceneReader::createTimeline(file);
  if (!t) return nullptr;
  // The tag is set here, so a timeline that a caller runs itself carries it too.
  t->setTag(kTimelineTag);
  t->gotoFrameAndPlay(0, loop);
  return t;
}
