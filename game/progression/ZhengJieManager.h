#pragma once
// How far the player has come through the five chapters. The unlocked count
// ("max_zhangjie") and the page shown ("current_zhangjie") are saved
// together by LocalManager; the new-chapter flag lives for the run only.
class ZhengJieManager {
 public:
  static ZhengJieManager* getInstance();
  virtual ~ZhengJieManager() = default;

  // Plain accessors: none of them saves.
  virtual int getZhangJie() const { return _zhangJie; }
  virtual void setZhangJie(int value) { _zhangJie = value; }
  virtual int getCurrentZhangJie() const { return _currentZhangJie; }
  virtual void setCurrentZhangJie(int value) { _currentZhangJie = value; }
  virtual bool getIsZhangJieNew() const { return _isZhangJieNew; }
  virtual void setIsZhangJieNew(bool value) { _isZhangJieNew = value; }

 private:
  ZhengJieManager() = default;
  int _zhangJie = 1;         // chapters unlocked, 1 to 5
  int _currentZhangJie = 1;  // chapter page shown, 1 to 5
  bool _isZhangJieNew = false;
};
