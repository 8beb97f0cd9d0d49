#pragma once
// How far the player has come through the five chapters. The unlocked count
// ("max_zhangjie") and the page shown ("current_zhangjie") are saved
// together by LocalManager; the new-chapter flag lives for the run only.
class ZhengJieManager {
 public:
  static constexpr int kZhangJieNum = 5;

  static ZhengJieManager* getInstance();
  virtual ~ZhengJieManager() = default;

  // Plain accessors: none of them saves.
  virtual int getZhangJie() const { return _zhangJie; }
  virtual void setZhangJie(int value) { _zhangJie = value; }
  virtual int getCurrentZhangJie() const { return _currentZhangJie; }
  virtual void setCurrentZhangJie(int value) { _currentZhangJie = value; }
  virtual bool getIsZhangJieNew() const { return _isZhangJieNew; }
  virtual void setIsZhangJieNew(bool value) { _isZhangJieNew = value; }

  // A chapter was completed for the first time; `n` is the chapter that now
  // opens (2 to 5), or 6 after the last one. The five chapter achievements
  // (2 to 6) advance and are saved every time; for n up to 5 the unlocked
  // count becomes n, both counts are saved and the new-chapter flag is
  // raised.
  void addZhangJie(int n);

 private:
  ZhengJieManager() = default;
  int _zhangJie = 1;         // chapters unlocked, 1 to 5
  int _currentZhangJie = 1;  // chapter page shown, 1 to 5
  bool _isZhangJieNew = false;
};
