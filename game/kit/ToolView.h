#pragma once
// The creative-play tool tray: a view whose UI node has a child "tool" with
// groups of tools (pens, sponges, boxes, food). The player taps a tool or
// drags it out onto the play area; a subclass reacts through the hooks.
//
// Layout: "tool" -> groups -> tools. A node named "noclick" is never picked;
// "yingzi" nodes are shadows, tagged like their tool. Boxes are pairs of tools
// named base + one separator + "kai" (open) and "guan" (closed); at most one
// box is open.
//
// Touch: a touch that begins on a tool (groups first to last, tools topmost
// first) makes it the click node. With drop type 1 a drag starts at once if
// onToolDropBegan agrees; with drop type 2 only once the tool is pulled 60 x s
// off the bar (left of a vertical bar, up from a horizontal one; s the small
// screen scale). A running drag has no click node: its moves and end go to
// onToolDropMoved/onToolDropEnded. A release within 50 units of the start
// (in x and y, cut to whole units) is a tap: the click sound and onToolClick.
//
// Homes: each time the view enters the scene, every tool's name (group name
// + tool name), tag, position and rotation are recorded; initTool and the
// drop-move end put tools back there.
#include <string>
#include <vector>

#include "kvt/base/Geometry.h"
#include "shell/DropView.h"

namespace kvt {
class Touch;
}

// When a tool starts its drag.
enum TOOL_DROP_TYPE {
  TOOL_DROP_TOUCH = 1,  // on touch-down
  TOOL_DROP_PULL = 2,   // once pulled off the bar
};

// The tray's slides.
enum TOOL_COME_ROTAION {
  TOOL_COME_RIGHT = 1,  // comes in from the right
  TOOL_EXIT_RIGHT = 2,  // leaves to the right
  TOOL_EXIT_DOWN = 3,   // leaves downwards
  TOOL_COME_DOWN = 4,   // comes in from below
};

struct TOOLPOSITION {
  std::string name;  // group name + tool name
  int tag = 0;
  kvt::Vec2 position;
  float rotation = 0;
};

class ToolView : public DropView {
 public:
  static ToolView* create() { return createView<ToolView>(); }

  static constexpr float kPullDistance = 60;   // x the small screen scale
  static constexpr int kTapWander = 50;
  static constexpr float kSlideDistance = 400;  // design units
  static constexpr double kSlideTime = 0.5;
  static constexpr const char* kClickSound = "click_btn.mp3";

  // --- hooks for the subclass ----------------------------------------------
  // True when a drag of the click node started (the subclass usually calls
  // onDropBegin with it as the drop node).
  virtual bool onToolDropBegan(kvt::Touch* touch);
  virtual void onToolDropMoved(kvt::Touch* touch);
  virtual void onToolDropEnded(kvt::Touch* touch);
  virtual void onToolClick(kvt::Touch* touch);
  virtual void onCloseHeZi(const std::string& name);
  virtual int getDropType() const { return _dropType; }
  virtual void setDropType(int type) { _dropType = type; }
  virtual bool getIsVertical() const { return _isVertical; }
  virtual void setIsVertical(bool vertical) { _isVertical = vertical; }

  void onEnter() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Every tool stops, shows and goes back home; then every box closes.
  void initTool();
  // Opens the tapped closed box (closing the others) or closes the tapped
  // open one; null closes every box. Shadows follow their tools.
  void onDecodeHeZiState(kvt::Node* box);

  void addComeAction(int dir, bool lock);
  void addExitAction(int dir, bool lock);
  // The node's children pop in one after another from 200 units to the
  // right; the tray takes no touch until they are all in.
  void addTanChuBtn(kvt::Node* node);

  // Click effects on the click node (or the drop node) and its shadow.
  void onToolClickJump();
  void onToolClickMove();
  void onToolClickGray();
  void onToolClickShake();
  void onToolClickDropMove();
  void onToolClickDropMoveEnd();
  void onForeverJumpTool(const std::string& name, bool reset);

  // The UI node's "tool", or null (with a log line: a content error).
  kvt::Node* getToolNode() const;
  const std::vector<TOOLPOSITION>& getHomes() const { return _homes; }
  const std::string& getOpenHeZi() const { return _openHeZi; }
  const kvt::Vec2& getStartPoint() const { return _startPoint; }

 protected:
  ToolView() = default;
  friend class BaseView;

  // Calls fn(group, tool) for every tool in child order.
  template <class Fn>
  void forEachTool(Fn&& fn) const;
  // The first home of a tool (by its group's name + its name, and its tag).
  const TOOLPOSITION* homeOf(kvt::Node* tool) const;
  static bool isLocked(kvt::Node* node);

 private:
  kvt::Vec2 _startPoint;
  std::vector<TOOLPOSITION> _homes;
  std::string _openHeZi;
  int _dropType = TOOL_DROP_TOUCH;
  bool _isVertical = false;
};

template <class Fn>
void ToolView::forEachTool(Fn&& fn) const {
  kvt::Node* tools = getToolNode();
  if (!tools) return;
  // Snapshots: a hook may change the tree while it is walked.
  const std::vector<kvt::Node*> groups = tools->getChildren();
  for (kvt::Node* group : groups) {
    const std::vector<kvt::Node*> items = group->getChildren();
    for (kvt::Node* tool : items) fn(group, tool);
  }
}
