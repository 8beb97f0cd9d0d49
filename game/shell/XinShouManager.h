#pragma once
// The tutorial: its step counters and the hint of each step.
//
// The main index and eight feature indices share one number line; each
// feature starts at its own value (task list 31, skins 36, level condition
// 42, second chapter 45, pause 48, soup 51, drinks 54, sauce 57) and counts
// up through its steps. The screens decide when a step is reached, set the
// counter and call addStep (or a feature's addStep...) with the nodes to
// point at.
//
// The main index is saved only at its save points (6, 11, 19, 23, 30), so a
// restart resumes at the last one reached; the feature indices are saved
// together by whoever changes them (LocalManager::writeLocal_XinShou2).
//
// A hint is a tapping hand on the node (position 8, its centre) or, at steps
// 4 and 17, a hand sliding from node to node2, plus the hint view
// "xinshou_quan" on XinShouLayer at the node, with a text bubble 1-4 or none
// (0). Every addStep first removes the previous hint, so at most one exists;
// at a step without a hint it only removes. A call missing a node the step
// needs does nothing at all (one log line).
#include <string>

namespace kvt {
class Node;
}  // namespace kvt

class XinShouManager {
 public:
  static XinShouManager* getInstance();
  virtual ~XinShouManager() = default;

  // Stores the main index, then saves it when it is a save point.
  void setXinShouIndex(int index);
  int getXinShouIndex() const { return xinShouIndex; }
  static bool isSavePoint(int index);
  // The main index that the levels won allow. A tutorial level's steps run
  // from its button on the chapter screen (1 for level 1, 11 for level 2)
  // through its lessons to the chapter screen's next button, which is the
  // next level and opens only with the win; and 6, 11, 19 and 23 are save
  // points. So an index past the button of a level not won yet (the level
  // was left or lost after its lessons) goes back to that button, or the
  // tutorial would point at a locked level for good: 11 for level 2; 1 for
  // level 1, or 0 when the chapter screen opens on its overlay, the way to
  // level 1's button there. Steps 0, 1 and from 30 on stay.
  static int indexForLevelsPassed(int index, bool levelOnePassed, bool levelTwoPassed, bool viaOverlay);

  // Plain accessors of the feature indices; they do not save.
  virtual int getRenWuXinShouIndex() const { return _renWuXinShouIndex; }
  virtual void setRenWuXinShouIndex(int value) { _renWuXinShouIndex = value; }
  virtual int getPiFuXinShouIndex() const { return _piFuXinShouIndex; }
  virtual void setPiFuXinShouIndex(int value) { _piFuXinShouIndex = value; }
  virtual int getTiaoJianXinShouIndex() const { return _tiaoJianXinShouIndex; }
  virtual void setTiaoJianXinShouIndex(int value) { _tiaoJianXinShouIndex = value; }
  virtual int getDiErZhangXinShouIndex() const { return _diErZhangXinShouIndex; }
  virtual void setDiErZhangXinShouIndex(int value) { _diErZhangXinShouIndex = value; }
  virtual int getZanTingXinShouIndex() const { return _zanTingXinShouIndex; }
  virtual void setZanTingXinShouIndex(int value) { _zanTingXinShouIndex = value; }
  virtual int getZhuTangXinShouIndex() const { return _zhuTangXinShouIndex; }
  virtual void setZhuTangXinShouIndex(int value) { _zhuTangXinShouIndex = value; }
  virtual int getYinLiaoXinShouIndex() const { return _yinLiaoXinShouIndex; }
  virtual void setYinLiaoXinShouIndex(int value) { _yinLiaoXinShouIndex = value; }
  virtual int getJieMoJiangXinShouIndex() const { return _jieMoJiangXinShouIndex; }
  virtual void setJieMoJiangXinShouIndex(int value) { _jieMoJiangXinShouIndex = value; }

  // The hint of the main index; node2 is read only by the sliding steps.
  void addStep(kvt::Node* node, kvt::Node* node2 = nullptr);
  // The hint of one feature index's current value, a tapping hand on node.
  void addStepRenWu(kvt::Node* node);
  void addStepPiFu(kvt::Node* node);
  void addStepTiaoJian(kvt::Node* node);
  void addStepDiErZhang(kvt::Node* node);
  void addStepZanTing(kvt::Node* node);
  void addStepZhuTang(kvt::Node* node);
  void addStepYinLiao(kvt::Node* node);
  void addStepJieMoJiang(kvt::Node* node);

  // The hands and the hint view go.
  void removeQuan();
  // The hint view at node's world position, with the text of `key` in
  // bubble 1-4 (0: no bubble).
  void addQuan(kvt::Node* node, const std::string& key, int bubble);

  // The main index, read directly by the screens; written only through
  // setXinShouIndex.
  int xinShouIndex = 0;

 private:
  XinShouManager() = default;
  // A tapping-hand hint from a feature's table.
  void addFeatureStep(kvt::Node* node, int feature, int index);

  // Task list, skins, level condition, second chapter, pause, soup, drinks,
  // sauce.
  int _renWuXinShouIndex = 0;
  int _piFuXinShouIndex = 0;
  int _tiaoJianXinShouIndex = 0;
  int _diErZhangXinShouIndex = 0;
  int _zanTingXinShouIndex = 0;
  int _zhuTangXinShouIndex = 0;
  int _yinLiaoXinShouIndex = 0;
  int _jieMoJiangXinShouIndex = 0;
};
