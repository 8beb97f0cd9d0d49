/*
 * Finds pictures by file name in a list, loading and appending on a miss.
 */
#include "kit/DrawImageManager.h"

namespace {

kvt::Image* iconFor(std::vector<DrawImageIcon>& icons, const std::string& file) {
  for (DrawImageIcon& icon : icons)
    if (icon.name == file) return icon.image.get();
  kvt::RefPtr<kvt::Image> image = kit::loadNewImage(file);
  if (!image) return nullptr;
  icons.push_back({file, image});
  // The list's own reference keeps the picture alive after the local one goes.
  return image.get();
}

}  // namespace

kvt::Image* DrawImageManager::getInitImageIcon(const std::string& file) { return iconFor(_initIcons, file); }

kvt::Image* DrawImageManager::getDrawImageIcon(const std::string& file) { return iconFor(_drawIcons, file); }
