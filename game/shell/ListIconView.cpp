/*
 * Builds a list entry out of child sprites and keeps its size in step with them. Children are
 * centred from the entry's own size, so that size is set before they are placed. A background goes
 * in before the picture: added later, it would resize the entry and leave the picture at the old
 * centre.
 */
#include "shell/ListIconView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "platform/RewardVideoManager.h"

using namespace kvt;

namespace {
Vec2 centre(Node* n) { return {n->getContentSize().width / 2, n->getContentSize().height / 2}; }
}  // namespace

void ListIconView::onClick(const Vec2&) {}

void ListIconView::addBgFile(const std::string& file) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  Sprite* bg = Sprite::create(file);
  if (!bg) return;  // logged by the sprite
  bg->setName("icon_bg");
  addChild(bg);
  setContentSize(bg->getContentSize());
  bg->setPosition(centre(this));
}

void ListIconView::addFile(const std::string& file, float scale) {
  setFileName(file);
  if (Sprite* picture = Sprite::create(file)) {  // a missing one is logged by the sprite
    // With a background or an earlier picture present, the new one stays unnamed and the entry
    // keeps its size.
    const bool bare = !getChildByName("icon") && !getChildByName("icon_bg");
    if (bare) {
      setAnchorPoint(Vec2(0.5f, 0.5f));
      picture->setName("icon");
      const Size s = picture->getContentSize();
      // A 100 x 50 picture at scale 0.5 gives a 64 x 32 entry.
      setContentSize(Size(s.width * 1.28f * scale, s.height * 1.28f * scale));
    }
    picture->setScale(scale);
    addChild(picture);
    picture->setPosition(centre(this));
  }
  // Last, so the badge sits on top of the picture; a locked entry shows it
  // even when its picture is missing.
  RewardVideoManager::getInstance()->addIconLock(this);
}

void ListIconView::addMoreNode(Node* node1, Node* node2, float w, float h) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(w, h));
  if (node1) {
    node1->setName("icon1");
    node1->setPosition(w * 0.25f, h * 0.5f);
    addChild(node1);
  }
  if (node2) {
    node2->setName("icon2");
    node2->setPosition(w * 0.75f, h * 0.5f);
    addChild(node2);
  }
}

void ListIconView::setIconContentSize(float w, float h) {
  setContentSize(Size(w, h));
  // This moves every child, so a pair from addMoreNode ends up stacked in the middle.
  for (Node* child : getChildren()) child->setPosition(w / 2, h / 2);
}

void ListIconView::onClickEffect(bool selected) {
  // Runs for a deselect too, and keeps repeated selects from piling up marks.
  removeChildByName(kMarkName);
  if (!selected) return;
  const int flag = getIsClickFlag();
  if (flag != 1 && flag != 2) return;
  Sprite* mark = Sprite::create(flag == 1 ? kMarkSpin : kMarkBottom);
  if (!mark) return;
  mark->setName(kMarkName);
  addChild(mark, -1);
  if (flag == 1) {
    mark->setPosition(centre(this));
    // The angles are absolute, so each 4 s round ends by setting 360 back to 0 for the next.
    mark->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(2.0, 180), RotateTo::create(2.0, 360),
                         CallFuncN::create([](Node* n) { n->setRotation(0); }))));
  } else {
    mark->setAnchorPoint(Vec2(0.5f, 0));
    mark->setPosition(getContentSize().width / 2, 0);
  }
}
