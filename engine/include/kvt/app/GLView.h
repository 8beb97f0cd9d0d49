#pragma once
#include <string>

#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {

// The drawing surface's stand-in: a title and a frame size. Headless, nothing
// is shown; the software renderer draws into images instead.
class GLView : public Ref {
 public:
  static GLView* create(const std::string& title);
  const std::string& getTitle() const { return _title; }
  void setFrameSize(const Size& s) { _frameSize = s; }
  const Size& getFrameSize() const { return _frameSize; }

 private:
  std::string _title;
  Size _frameSize;
};

}  // namespace kvt
