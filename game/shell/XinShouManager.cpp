/*
 * Turns the tutorial's step counters into hints on screen. A step number is looked up in a
 * constant table, and the entry found decides the hand, the text and the bubble. HeadManager gets
 * the hand and XinShouLayer the hint view, while this class keeps no pointer to either: clearing
 * goes through HeadManager and the view's name. The main steps and the feature steps share this
 * path and differ in the table they search.
 */
#include "shell/XinShouManager.h"

#include <new>

#include "kvt/base/Log.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "shell/HeadManager.h"
#include "shell/LocalManager.h"
#include "shell/XinShouLayer.h"
#include "shell/XinShouQuanView.h"

using namespace kvt;

namespace {
// One hint: a sliding hand or a tapping one, a text key ("" for none) and the
// bubble it goes in.
struct Hint {
  // The counter value that shows this hint; the lookups compare it, so it is not a position in the
  // table.
  int index;
  bool sliding;
  const char* key;
  int bubble;
};

// Step 17's bubble is chosen by the target's side of the window.
constexpr int kBubbleBySide = -1;

// Gaps in the numbering are steps without a hint. Step 3 has no entry, so addStep only clears
// there, while step 9 has an entry with no text and bubble 0 and still gets a hand and the hint
// view.
constexpr Hint kMainHints[] = {
    {0, false, "xinshou1", 3},  {1, false, "xinshou2", 1}, {2, false, "xinshou3", 3},
    {4, true, "xinshou4", 3},   {7, false, "xinshou8", 2},     {9, false, "", 0},
    {11, false, "", 0},         {12, false, "", 0},            {14, false, "xinshou6", 2},
    {16, false, "xinshou7", 3}, {17, true, "xinshou5", kBubbleBySide},
    {19, false, "xinshou9", 2}, {21, false, "", 0},            {23, false, "", 0},
    {24, false, "xinshou10", 1}, {26, false, "", 0},           {27, false, "", 0},
    {29, false, "", 0},
};

// Each feature's hints, in the order of the feature indices: task list,
// skins, level condition, second chapter, pause, soup, drinks, sauce.
enum Feature { RENWU, PIFU, TIAOJIAN, DIERZHANG, ZANTING, ZHUTANG, YINLIAO, JIEMOJIANG };

struct FeatureHint {
  Feature feature;
  Hint hint;
};

constexpr FeatureHint kFeatureHints[] = {
    {RENWU, {32, false, "", 0}},         {RENWU, {34, false, "xinshou11", 2}},
    {PIFU, {37, false, "xinshou12", 2}}, {PIFU, {38, false, "", 0}},
    {PIFU, {39, false, "", 0}},          {PIFU, {40, false, "", 0}},
    {TIAOJIAN, {43, false, "xinshou13", 2}}, {DIERZHANG, {46, false, "xinshou14", 2}},
    {ZANTING, {49, false, "xinshou15", 2}},  {ZHUTANG, {52, false, "xinshou16", 1}},
    {YINLIAO, {55, false, "xinshou17", 1}},  {JIEMOJIANG, {58, false, "xinshou18", 1}},
};

// Both fields must match, so a counter holding a number from another feature's range finds
// nothing. The pointer leads into the constant table and stays valid.
const Hint* findFeatureHint(Feature feature, int index) {
  for (const FeatureHint& f : kFeatureHints)
    if (f.feature == feature && f.hint.index == index) return &f.hint;
  return nullptr;
}

// Indexed by the Feature value for the log line, so the order must follow the enum.
constexpr const char* kFeatureNames[] = {"task",  "skin", "condition", "second chapter",
                                         "pause", "soup", "drinks",    "sauce"};

template <size_t N>
const Hint* findHint(const Hint (&table)[N], int index) {
  for (const Hint& h : table)
    if (h.index == index) return &h;
  return nullptr;
}

// A node's position is in its parent's space, so the parent converts it; a node without a parent
// gives its position unchanged.
Vec2 worldPosition(const Node* node) {
  const Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
}  // namespace

XinShouManager* XinShouManager::getInstance() {
  static XinShouManager* instance = new (std::nothrow) XinShouManager();
  return instance;
}

bool XinShouManager::isSavePoint(int index) {
  return index == 6 || index == 11 || index == 19 || index == 23 || index == 30;
}

// Level 1 is tested first: with it not won, index 23 gives 1 (or 0 via the overlay) whatever
// levelTwoPassed says. With only level 1 won, 23 gives 11 and 8 stays 8.
int XinShouManager::indexForLevelsPassed(int index, bool levelOnePassed, bool levelTwoPassed, bool viaOverlay) {
  if (index <= 1 || index >= 30) return index;
  if (!levelOnePassed) return viaOverlay ? 0 : 1;
  if (!levelTwoPassed && index > 11) return 11;
  return index;
}

void XinShouManager::setXinShouIndex(int index) {
  xinShouIndex = index;
  // The save call takes no value, so the new index is stored before it.
  if (isSavePoint(index)) LocalManager::getInstance()->writeLocal_XinShou();
}

void XinShouManager::addStep(Node* node, Node* node2) {
  const Hint* hint = findHint(kMainHints, xinShouIndex);
  if (!node || (hint && hint->sliding && !node2)) {
    kvt::log("XinShouManager: step %d without the node it points at", xinShouIndex);
    return;
  }
  // Comes after the node check, so a rejected call leaves the previous hint standing.
  removeQuan();
  if (!hint) return;
  int bubble = hint->bubble;
  // In a window 680 wide, a target at x 340 or more gets bubble 3, and one further left gets
  // bubble 1.
  if (bubble == kBubbleBySide)
    bubble = worldPosition(node).x >= Director::getInstance()->getWinSize().width / 2 ? 3 : 1;
  if (hint->sliding)
    HeadManager::getInstance()->addMoveHead(node, node2);
  else
    HeadManager::getInstance()->addClickHead(node, HEAD_CENTER);
  addQuan(node, hint->key, bubble);
}

// `feature` must be a Feature value, as it also indexes kFeatureNames.
void XinShouManager::addFeatureStep(Node* node, int feature, int index) {
  if (!node) {
    kvt::log("XinShouManager: %s step %d without the node it points at", kFeatureNames[feature], index);
    return;
  }
  removeQuan();
  const Hint* hint = findFeatureHint(static_cast<Feature>(feature), index);
  if (!hint) return;
  HeadManager::getInstance()->addClickHead(node, HEAD_CENTER);
  addQuan(node, hint->key, hint->bubble);
}

void XinShouManager::addStepRenWu(Node* node) { addFeatureStep(node, RENWU, _renWuXinShouIndex); }
void XinShouManager::addStepPiFu(Node* node) { addFeatureStep(node, PIFU, _piFuXinShouIndex); }
void XinShouManager::addStepTiaoJian(Node* node) { addFeatureStep(node, TIAOJIAN, _tiaoJianXinShouIndex); }
void XinShouManager::addStepDiErZhang(Node* node) { addFeatureStep(node, DIERZHANG, _diErZhangXinShouIndex); }
void XinShouManager::addStepZanTing(Node* node) { addFeatureStep(node, ZANTING, _zanTingXinShouIndex); }
void XinShouManager::addStepZhuTang(Node* node) { addFeatureStep(node, ZHUTANG, _zhuTangXinShouIndex); }
void XinShouManager::addStepYinLiao(Node* node) { addFeatureStep(node, YINLIAO, _yinLiaoXinShouIndex); }
void XinShouManager::addStepJieMoJiang(Node* node) { addFeatureStep(node, JIEMOJIANG, _jieMoJiangXinShouIndex); }

void XinShouManager::removeQuan() {
  HeadManager* heads = HeadManager::getInstance();
  heads->removeMoveHead();
  heads->removeClickHead();
  if (Node* quan = XinShouLayer::getInstance()->getChildByName("xinshou_quan")) quan->removeFromParent();
}

// Removes nothing itself, so the add-step methods call removeQuan first. If the view cannot be
// created, a hand already shown stays without it.
void XinShouManager::addQuan(Node* node, const std::string& key, int bubble) {
  if (!node) {
    kvt::log("XinShouManager: hint '%s' without a node", key.c_str());
    return;
  }
  XinShouQuanView* quan = XinShouQuanView::create();
  if (!quan) return;
  XinShouLayer* layer = XinShouLayer::getInstance();
  layer->addChild(quan);
  // The target and the layer may have different parents, so the position goes through world space
  // into the layer's own.
  quan->setPosition(layer->convertToNodeSpace(worldPosition(node)));
  // removeQuan finds the view by this name alone, so the two strings must stay equal.
  quan->setName("xinshou_quan");
  quan->addQuan(key, bubble);
}
