#pragma once
// Draws the platform/ui tree and the immediate GUI into a Batch2D (no GL here).
//
// Image.sprite names either a picture from the atlas (sprites.h: "star", "lock", "ball",
// "sound_on", "pause", "hand", "poster_1"...) or one of these shapes, drawn at any size:
//   ""         a plain rectangle in the Image colour
//   "rounded"  a rounded rectangle            "pill"   fully rounded ends
//   "panel"    a rounded card with a soft drop shadow
//   "button"   a raised rounded button: shadow, a darker lip and a soft top-to-bottom sheen
//   "circle"   a disc                         "shadow" a soft blurred rounded shadow alone
// A widget's own Image is tinted by its state (pressed: darker and slightly smaller; not
// accepting presses: greyed). Light text gets a soft dark shadow so it reads over the scene.
#include "platform/core/engine.h"
#include "platform/render/batch2d.h"
#include "platform/render/font.h"
#include "platform/render/sprites.h"
#include "platform/ui/gui.h"

#include <string>
#include <vector>

namespace tt {

// Whether an Image.sprite names a picture of the atlas or one of the shapes above; any other
// name is drawn as a plain rectangle (and said once on stderr).
bool drawsSprite(const std::string& sprite);

// Every active canvas, bottom first, in the UI system's draw order, then the keyboard focus
// ring and the cross hair of a throw aimed by keys (drawFocus).
void drawFocus(Engine& engine, Batch2D& out);
void drawUI(Engine& engine, const Font& font, const SpriteAtlas& sprites, Batch2D& out);
// The immediate GUI's commands (rectangles from the top-left of a screen `screenHeight` high).
void drawGUI(const std::vector<GUICommand>& commands, float screenHeight, const Font& font, Batch2D& out);

}  // namespace tt
