#pragma once
// The node kinds a scene file can hold, as the reader builds them.
#include <string>

namespace kvt {

class Node;

// Swaps a sprite's image (a timeline's frame-image key); other nodes ignore it.
void setNodeFrameImage(Node* node, const std::string& image);

}  // namespace kvt
