#pragma once
// --show-promo: the cross-promotion panels opened over the title screen for
// pictures. Once the title screen is up (with its own more-games,
// customer-service and rating buttons) it is pictured when the lists and
// icons have come and the teaser has slid in; then, a few seconds apart, a
// more-apps panel is opened over it, the suggested-apps popup, the
// customer-service popup and the rating prompt. Each is pictured into the
// output folder.
#include <functional>
#include <string>

#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}

namespace host {

class PromoPreview {
 public:
  // `shoot(path)` takes a picture; empty: the panels open without pictures.
  PromoPreview(std::string outDir, std::function<bool(const std::string&)> shoot)
      : _out(std::move(outDir)), _shoot(std::move(shoot)) {}
  ~PromoPreview();
  // Called after every frame.
  void look();

 private:
  void at(float seconds, void (PromoPreview::*step)());
  void picture(const std::string& what);
  void widgetsPicture();
  void panel();
  void panelPicture();
  void suggested();
  void suggestedPicture();
  void service();
  void servicePicture();
  void rating();
  void ratingPicture();

  std::string _out;
  std::function<bool(const std::string&)> _shoot;
  bool _started = false;
  int _serial = 0;
  kvt::WeakRef<kvt::Node> _panel;
};

}  // namespace host
