#pragma once
// Counts the popups that entered the scene since the last screen switch; each
// new popup's touch priority is derived from it (SUIView).
class SUIManager {
 public:
  static SUIManager* getInstance();
  virtual ~SUIManager() = default;

  virtual int getSUIView_index() const { return _index; }
  virtual void setSUIView_index(int index) { _index = index; }

 private:
  SUIManager() = default;
  int _index = 0;
};
