#pragma once
// Stages of the creative-play kit, for pictures: no screen of the game opens
// the kit, so the host can put its pieces on the screen. Each stage is a view
// added to UiLayer (pictured like a popup) that covers the window and runs
// the kit's own operations, as a kit screen would on the player's touches:
//   "tuse"       the colouring picture after a few fills
//   "shua"       the dirty plate with a few brush strokes wiping it clean
//   "chi"        a slice of roll with a few bites out of it
//   "tool"       the tool tray with its two pages and a box open
//   "zhuangban"  the dress-up doll, dressed, with the made-up face put on
// The first stage comes 8 s into the run (past the title screen's curtain),
// then one every 2.5 s; each goes on
// top of the one before.
#include <string>
#include <vector>

namespace host {

// False (with a message) when a name is not a stage.
bool scheduleKitStages(const std::vector<std::string>& stages);

}  // namespace host
