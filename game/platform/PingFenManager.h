#pragma once
// The rating prompt's counter: every building of the chapter screen past the
// first three levels counts one entry, and every third entry of a run offers
// the prompt until the player has accepted it once ("has_pingfen").
class PingFenManager {
 public:
  static PingFenManager* getInstance();
  virtual ~PingFenManager() = default;

  virtual int getChuXianLevel() const { return _chuXianLevel; }
  virtual void setChuXianLevel(int n) { _chuXianLevel = n; }

  // Counts an entry; on the third it restarts the count and, unless the
  // player has accepted the prompt ("has_pingfen"), opens the rating popup
  // (PingFenView) in UiLayer. True when it opened the popup.
  bool check_add_pingfen();

 private:
  PingFenManager() = default;
  int _chuXianLevel = 0;
};
