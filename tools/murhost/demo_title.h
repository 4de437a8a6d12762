// The demo's title: a banner of gradients with the engine's own text and
// shapes on a layer of its own above the picture.
#pragma once

namespace murhost {

// Draws into the free slot of a width x height document; the banner takes
// the rows from top down to top + 64.
void drawDemoTitle(int slot, int width, int height, int top);

}  // namespace murhost
