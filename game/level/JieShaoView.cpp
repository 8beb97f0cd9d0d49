/*
 * Explains an icon in a small bubble when the player taps it, and passes pause and resume on to
 * the running level. onClickInfo finds the tapped icon, decodeJieShao builds its text from the
 * kIntros table and the level's numbers, and addJieShao places the bubble at the icon. The bubble
 * is found again by kBubbleName, and the old one is removed before a new one is added, so one
 * shows at a time.
 */
#include "level/JieShaoView.h"

#include <utility>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/render/Label.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "platform/LanguageManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace {

// What a tap on each icon explains: its language key, and whether a number
// follows (the level's limit, its goal or the reached count).
enum class Number { None, Limit, Goal, HuoDe };
struct Intro {
  const char* icon;
  const char* key;
  Number number;
};
// The icon string must equal the scene node's name, since decodeJieShao looks entries up by it; an
// icon missing here gets no bubble.
constexpr Intro kIntros[] = {
    {"zong_shijian", "jieshao1", Number::Limit},    {"zong_guke", "jieshao2", Number::Limit},
    {"guoguan_zan", "jieshao3", Number::Goal},      {"guoguan_liaoli", "jieshao4", Number::Goal},
    {"guoguan_guke", "jieshao5", Number::Goal},     {"guoguan_jinbi", "jieshao6", Number::Goal},
    {"huode_zan", "jieshao7", Number::HuoDe},       {"huode_liaoli", "jieshao8", Number::HuoDe},
    {"huode_guke", "jieshao9", Number::HuoDe},      {"huode_jinbi", "jieshao10", Number::HuoDe},
    {"tiaojian_likai", "jieshao11", Number::None},  {"tiaojian_meiyou", "jieshao12", Number::None},
};

// Passes null through, so a missing panel gives null candidates, which the hit loop skips.
Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

}  // namespace


void JieShaoView::onClickInfo(const Vec2& point) {
  std::vector<Node*> candidates;
  Node* ui = getUINode();
  // A "mubiao" child tells the two layouts apart: with it the icons sit inside group nodes,
  // without it they are direct children of the UI node.
  if (Node* mubiao = child(ui, "mubiao")) {
    // The failure popup: the goal, what was reached, the condition.
    for (const char* n : {"guoguan_zan", "guoguan_liaoli", "guoguan_guke", "guoguan_jinbi"})
      candidates.push_back(child(mubiao, n));
    Node* huode = child(ui, "huode");
    for (const char* n : {"huode_zan", "huode_liaoli", "huode_guke", "huode_jinbi"}) candidates.push_back(child(huode, n));
    if (Node* tiaojian = child(ui, "tiaojian")) candidates.push_back(child(tiaojian, "tiaojian_likai"));
  } else {
    for (const char* n : {"zong_shijian", "zong_guke", "guoguan_zan", "guoguan_liaoli", "guoguan_guke", "guoguan_jinbi",
                          "tiaojian_likai", "tiaojian_meiyou"})
      candidates.push_back(child(ui, n));
  }
  // The first hit in list order wins, so overlapping icons open one bubble.
  for (Node* icon : candidates) {
    if (!icon) continue;
    bool hit = getIsClickNode(icon, point);
    // The icon's direct children are tested as well, so a tap on its picture or number counts even
    // where the icon node itself is not hit.
    for (size_t i = 0; !hit && i < icon->getChildren().size(); ++i) hit = getIsClickNode(icon->getChildren()[i], point);
    if (hit) {
      decodeJieShao(icon);
      return;
    }
  }
  // Reached only when no icon was hit: a tap elsewhere closes the open bubble.
  removeChildByName(kBubbleName);
}

// For "guoguan_zan" with a goal of 20, the text is the jieshao3 wording followed by ": 20". A name
// outside the table changes nothing, so a bubble already open stays.
void JieShaoView::decodeJieShao(Node* node) {
  if (!node) return;
  const GUANKA_TYPE level = GuanKaManager::getInstance()->getGuanKa(GuanKaManager::getInstance()->getXuanZeGuanKa());
  for (const Intro& i : kIntros) {
    if (node->getName() != i.icon) continue;
    std::string text = LanguageManager::getInstance()->getInfo(i.key);
    switch (i.number) {
      case Number::Limit: text += ": " + std::to_string(level.limit); break;
      case Number::Goal: text += ": " + std::to_string(level.goal); break;
      case Number::HuoDe: text += ": " + std::to_string(getHuoDe()); break;
      case Number::None: break;
    }
    // The number icons point the bubble at their picture (the first child);
    // the condition icons are the picture themselves.
    Node* anchor = node;
    if (i.number != Number::None && !node->getChildren().empty()) anchor = node->getChildren()[0];
    addJieShao(text, anchor);
    return;
  }
}

void JieShaoView::addJieShao(const std::string& text, Node* node) {
  // Runs before the null check, so a call without a node still clears the old bubble.
  removeChildByName(kBubbleName);
  if (!node) return;
  Node* bubble = ReaderManager::getNodeFromStudio(kBubbleFile, ALIGN_NONE, SCALE_NONE, 680, 1210);
  if (!bubble) return;
  bubble->setName(kBubbleName);
  addChild(bubble);
  // Half the scaled height above the node's position, which is its top edge when the anchor is
  // central: height 80 at scale 0.5 moves the point up 20. The point is in the parent's space, so
  // it goes through world space to reach this view's.
  Vec2 at = node->getPosition() + Vec2(0, node->getContentSize().height * node->getScaleY() / 2);
  if (Node* parent = node->getParent()) at = parent->convertToWorldSpace(at);
  bubble->setPosition(convertToNodeSpace(at));
  Node* jieshao = bubble->getChildByName("jieshao");
  if (!jieshao) return;
  // Growth starts from 0 and ends at the small screen scale, because the bubble was loaded with
  // SCALE_NONE and has no screen fitting of its own.
  jieshao->setScale(0);
  jieshao->runAction(
      EaseBackOut::create(ScaleTo::create(kBubbleGrow, ScreenManager::getInstance()->getScreenSmallScale(680, 1210))));
  if (auto* info = dynamic_cast<Label*>(jieshao->getChildByName("info"))) info->setString(text);
}

// getRunning gives null when no level is on screen, and then pausing does nothing.
void JieShaoView::onPause() {
  // The level's pause also cancels a drag in progress.
  if (GuanKaView* level = GuanKaView::getRunning()) level->onPause(true);
}

// Undoes onPause on whichever level is running at this moment; the level is looked up again, not
// remembered.
void JieShaoView::onResume() {
  if (GuanKaView* level = GuanKaView::getRunning()) level->onResume();
}
