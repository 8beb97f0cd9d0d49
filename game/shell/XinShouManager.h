#pragma once
// The tutorial's step counters: the main index and eight feature indices on
// one number line. The main index is saved only at its save points (6, 11,
// 19, 23, 30), so a restart resumes at the last one reached; the feature
// indices are saved together by whoever changes them
// (LocalManager::writeLocal_XinShou2).
class XinShouManager {
 public:
  static XinShouManager* getInstance();
  virtual ~XinShouManager() = default;

  // Stores the main index, then saves it when it is a save point.
  void setXinShouIndex(int index);
  static bool isSavePoint(int index);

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

  // The main index, read directly by the screens; written only through
  // setXinShouIndex.
  int xinShouIndex = 0;

 private:
  XinShouManager() = default;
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
