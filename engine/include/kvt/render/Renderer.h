#pragma once
// The software renderer: draws a node tree with cairo into an RGBA image.
//
// Order: depth first; a node that is not visible skips its whole subtree. For
// each node: its children with a negative local z, then the node's own
// draw(), then the other children, children sorted by local z with ties in
// insertion order (Node::getSortedChildren). A node's getClipRect clips its
// children (not its own draw). A NodeGrid with an active grid draws its
// children offscreen and composites them tile by tile, each tile with its own
// alpha.
//
// State: each node is drawn with its node-to-world transform (world = window
// pixels, y up, mapped to image rows top first), its displayed opacity (own
// opacity times every ancestor's, so a faded parent fades its subtree) and its
// own colour (a sprite's tint; colour does not cascade). A subtree whose
// displayed opacity is 0, or whose transform is singular (scale 0), draws
// nothing.
//
// draw() must not change the tree it is drawn in.
//
// A frame starts from opaque black, as a window does; a RenderTexture's
// canvas starts transparent.
#include "kvt/base/Geometry.h"

namespace kvt {

class DrawContext;
class Image;
class Node;

class Renderer {
 public:
  // Draws `root` over opaque black on the frame canvas the renderer keeps,
  // `window` pixels (rounded). The pixels stay in the canvas, in cairo's own
  // premultiplied form, until read: a frame nobody reads costs only its
  // drawing. False (and a log line) for an empty or huge window.
  static bool drawFrame(Node* root, const Size& window);
  // Copies the last frame drawn into `target` as straight RGBA; `target` must
  // have the frame's size. The conversion happens here, at each read. False
  // (and a log line) when no frame of that size is held.
  static bool readFrame(Image* target);

  // drawFrame and readFrame in one: a new autoreleased image of `window`
  // pixels. Null (and a log line) for an empty or huge window.
  static Image* render(Node* root, const Size& window);
  // drawFrame and readFrame in one, into `target`, whose size is the window.
  static bool render(Node* root, Image* target);
  // Draws the subtree of `node` onto ctx's canvas as it stands in the world:
  // from its parent's world transform and displayed opacity. The node is
  // drawn even when an ancestor is hidden. ctx is left as it was.
  static void visit(Node* node, DrawContext& ctx);

  // Drops what the renderer keeps between frames (drawable copies of
  // textures, the frame canvas); it is remade on demand. The director's
  // purge calls it.
  static void purgeCachedData();
};

}  // namespace kvt
