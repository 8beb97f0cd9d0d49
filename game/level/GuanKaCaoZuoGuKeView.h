#pragma once
// The second layer of the level screen: the three seats ("guke", seat nodes
// tagged 1 to 3), the plates in front of them ("panzi", tagged by seat) and
// the eating icons ("chi_jindu"). It seats arriving customers and, on a
// customer-limited level, takes the end decision once the last allowed
// customer has gone. The customer's own steps are GuKeView's; it calls the
// plate steps here at fixed moments.
#include <utility>
#include <vector>

#include "kvt/base/Geometry.h"

#include "level/GuanKaBaseView.h"

class GuKeView;

class GuanKaCaoZuoGuKeView : public GuanKaBaseView {
 public:
  // Plates rise this far when shown and sink this far when taken away.
  static constexpr float kPanZiLift = 70;
  static constexpr float kPanZiSeconds = 0.2f;

  // The plates take the picture of the "tuopan" upgrade's level and hide.
  void addPanZi();
  // Seats one new customer when the rules allow (the level runs, customers
  // or seconds remain, no lesson forbids it, a seat is free).
  void addGuKe();
  // The customer on `seat` has ordered: its plate shows, emptied.
  void addGuKePanZi(int seat);
  // The customer on `seat` eats for `seconds`: the plate's items fade and
  // the seat's eating icon fills.
  void addGuKeChi(int seat, float seconds);
  // The customer on `seat` gets up: its plate slides away and hides.
  void addGuKePanZiLiKai(int seat);
  // A customer has left of its own accord (served or out of patience). On a
  // customer-limited level with no customer left to come and every seat
  // empty, the level is decided.
  void addGuKeLiKai();

  // The customers whose order bubble is open, in order of arrival. Not
  // owned: a customer leaves this list when it starts to walk out, before
  // it leaves its seat, and the revive empties it.
  std::vector<GuKeView*> guKeList;

  kvt::Node* getPanZi(int seat) const;
  // The plate's place in the scene file, taken once when the plates are
  // dressed: a plate stopped in its rise or slide goes back there.
  kvt::Vec2 getPanZiPos(int seat) const;

 protected:
  GuanKaCaoZuoGuKeView() = default;

 private:
  std::vector<std::pair<int, kvt::Vec2>> _panZiPos;
};
