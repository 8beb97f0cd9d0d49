#pragma once
// The coin purse. The count has no bounds of its own; LocalManager loads it
// at start ("jinbi", default 100) and saves it after every change.
class XinXiManager {
 public:
  static XinXiManager* getInstance();
  virtual ~XinXiManager() = default;

  // Plain accessors: no saving, no display.
  virtual int getJinBi() const { return _jinBi; }
  virtual void setJinBi(int value) { _jinBi = value; }

 private:
  XinXiManager() = default;
  int _jinBi = 0;
};
