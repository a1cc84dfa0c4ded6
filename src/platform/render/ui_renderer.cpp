/*
 * Turns what the UI looks like this frame into quads for a Batch2D, whose later calls are meant to
 * cover earlier ones. drawUI walks the canvases and their draw lists, works out each object's
 * frame, rectangle and state tint, and passes its Image and Text components to drawImage and
 * drawText. drawImage chooses between a shape built from rounded rectangles and a picture from the
 * atlas. drawFocus comes last so that its ring and cross hair lie over all canvases. drawGUI is a
 * separate path for immediate commands, sharing only the text and rectangle drawing.
 */
#include "platform/render/ui_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace tt {

namespace {

using glm::vec2;
using glm::vec4;

vec4 v4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// Alpha passes through unscaled, so a tint never changes how see-through something is; brightening
// stops at 1.
vec4 scaled(vec4 c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

// Keeps only the x and y of the matrix's first two axes and its translation. Shapes can then be
// given in the widget's local units and still follow its scale and rotation.
Frame2D frameOf(const Mat4& m) {
  Frame2D f;
  f.origin = vec2(m[3][0], m[3][1]);
  f.ax = vec2(m[0][0], m[0][1]);
  f.ay = vec2(m[1][0], m[1][1]);
  return f;
}

// Cuts each axis at 0.25 and 0.75, so a fraction of 0, 0.5 or 1 lands well inside its band. y
// grows upwards: a high fraction means Top.
void alignOf(TextAnchor a, TextStyle& st) {
  const vec2 f = anchorFraction(a);
  st.alignH = f.x < 0.25f ? TextAlignH::Left : f.x > 0.75f ? TextAlignH::Right : TextAlignH::Center;
  st.alignV = f.y < 0.25f ? TextAlignV::Bottom : f.y > 0.75f ? TextAlignV::Top : TextAlignV::Middle;
}

// Text in a box: a soft shadow under light text, then the glyphs.
void drawText(Batch2D& out, const Font& font, const Frame2D& f, const Rect& box, const std::string& text, float size,
              bool bold, TextAnchor anchor, vec4 color) {
  if (text.empty() || size <= 0 || color.a <= 0) return;
  TextStyle st;
  st.size = size;
  st.bold = bold;
  alignOf(anchor, st);
  std::vector<GlyphQuad> qs;
  font.layout(text, st, vec2(box.width, box.height), qs);
  // Perceived brightness, weighted towards green. White gives 1 and gets a shadow; mid grey gives
  // 0.5 and gets none; pure green, at 0.59, just misses. The shadow reuses the same quads, shifted
  // down by 6% of the size (3 units at size 50), so layout runs once.
  const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  if (lum > 0.6f)
    out.glyphs(f, vec2(box.x, box.y - size * 0.06f), qs, vec4(0.05f, 0.06f, 0.12f, 0.35f * color.a), 0.08f, 0.12f);
  out.glyphs(f, vec2(box.x, box.y), qs, color);
}

// Radii are capped at half the short side so that opposite corners never overlap: a panel 40 high
// gets 20, not 36. A name without a branch here draws nothing, so callers check isShape first.
void drawShape(Batch2D& out, const Frame2D& f, const Rect& r, const std::string& sprite, vec4 c) {
  const vec2 p0 = r.min(), p1 = r.max();
  const float minSide = std::min(r.width, r.height);
  if (sprite.empty()) {
    out.roundedRect(f, p0, p1, 0, c);
  } else if (sprite == "rounded") {
    out.roundedRect(f, p0, p1, std::min(24.0f, minSide * 0.5f), c);
  } else if (sprite == "pill" || sprite == "circle") {
    out.roundedRect(f, p0, p1, minSide * 0.5f, c);
  } else if (sprite == "shadow") {
    out.roundedRect(f, p0, p1, std::min(32.0f, minSide * 0.5f), c, std::max(8.0f, minSide * 0.08f));
  } else if (sprite == "panel") {
    const float rad = std::min(36.0f, minSide * 0.5f);
    out.roundedRect(f, p0 + vec2(0, -10), p1 + vec2(0, -10), rad, vec4(0, 0, 0, 0.28f * c.a), 22);
    out.roundedRect(f, p0, p1, rad, scaled(c, 0.94f), scaled(c, 1.04f));
    // A fine light rim along the top edge.
    out.roundedRect(f, vec2(p0.x + rad * 0.5f, p1.y - 3), vec2(p1.x - rad * 0.5f, p1.y - 1), 1,
                    vec4(1, 1, 1, 0.35f * c.a));
  } else if (sprite == "button") {
    const float rad = std::min(28.0f, minSide * 0.5f);
    // The lip is the face's own rectangle moved down and darkened, so just a strip of this height
    // shows below the face. It is 12% of the height up to 10: a button 60 high gets 7.2.
    const float lip = std::min(10.0f, r.height * 0.12f);
    out.roundedRect(f, p0 + vec2(0, -lip - 4), p1 + vec2(0, -4), rad, vec4(0, 0, 0, 0.25f * c.a), 10);
    out.roundedRect(f, p0 + vec2(0, -lip), p1 + vec2(0, -lip), rad, scaled(c, 0.68f));
    out.roundedRect(f, p0, p1, rad, scaled(c, 0.9f), scaled(c, 1.12f));
    // A gloss band on the upper half.
    out.roundedRect(f, vec2(p0.x + rad * 0.4f, p0.y + r.height * 0.55f), vec2(p1.x - rad * 0.4f, p1.y - lip * 0.4f),
                    rad * 0.6f, vec4(1, 1, 1, 0.0f), vec4(1, 1, 1, 0.22f * c.a));
  }
}

// Must list the same names as the branches of drawShape. A name missing here is looked up in the
// atlas instead; one listed here without a branch there is drawn as nothing.
bool isShape(const std::string& s) {
  return s.empty() || s == "rounded" || s == "pill" || s == "circle" || s == "shadow" || s == "panel" || s == "button";
}

void drawImage(Batch2D& out, const SpriteAtlas& atlas, const Frame2D& f, Rect r, const Image& img, vec4 c,
               std::set<std::string>& reported) {
  if (c.a <= 0) return;
  if (isShape(img.sprite)) {
    drawShape(out, f, r, img.sprite, c);
    return;
  }
  const SpriteRect* s = atlas.find(img.sprite);
  // The key joins object path and sprite name, so two objects with the same bad name are each
  // reported, and one object is reported again if it changes to another bad name.
  if (!s) {
    // Bad scene data: say so once and draw the plain rectangle, so the layout is still visible.
    if (reported.insert(img.gameObject().path() + "\n" + img.sprite).second)
      tt::log::warn("tintoss: %s: Image.sprite: \"%s\" is not a sprite\n", img.gameObject().path().c_str(),
                   img.sprite.c_str());
    out.roundedRect(f, r.min(), r.max(), 0, c);
    return;
  }
  // Shrinks the longer direction and centres the result. A square sprite in a 200 x 100 rectangle
  // has sa 1 and ra 2, so it becomes 100 wide and moves right by 50. The size checks keep both
  // divisions away from zero.
  if (img.preserveAspect && s->w > 0 && s->h > 0 && r.width > 0 && r.height > 0) {
    const float sa = static_cast<float>(s->w) / static_cast<float>(s->h), ra = r.width / r.height;
    if (ra > sa) {
      const float w = r.height * sa;
      r = Rect{r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      const float h = r.width / sa;
      r = Rect{r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  out.sprite(f, r.min(), r.max(), *s, c);
}

// Held by the engine, so the names already warned about outlast a single drawUI call.
struct Reported : Subsystem {
  explicit Reported(Engine&) {}
  std::set<std::string> names;
};

}  // namespace

void drawUI(Engine& engine, const Font& font, const SpriteAtlas& sprites, Batch2D& out) {
  UISystem& ui = engine.subsystem<UISystem>();
  auto& reported = engine.subsystem<Reported>().names;
  for (Canvas* canvas : ui.canvasesInDrawOrder()) {
    for (GameObject* o : ui.drawList(*canvas)) {
      const UIRect ur = uiRectOf(*o);
      Frame2D f = frameOf(ur.toScreen);
      Rect r = ur.local;
      // A widget shows its state on its own picture.
      Selectable* sel = o->getComponent<Selectable>();
      float tint = 1, alpha = 1;
      if (sel && sel->isActiveAndEnabled()) {
        if (sel->state() == Selectable::State::Pressed) {
          tint = 0.82f;
          // A pressed button sinks a little; a slider's track must stay where the finger is.
          if (dynamic_cast<Button*>(sel)) {
            const vec2 c = r.center();
            // Shrinks to 96% about the centre: a button 100 wide loses 2 on each side. Only this
            // object's own components use the smaller rectangle; other objects in the list take
            // theirs from uiRectOf.
            r = Rect{c.x - r.width * 0.48f, c.y - r.height * 0.48f, r.width * 0.96f, r.height * 0.96f};
          }
        } else if (sel->state() == Selectable::State::Disabled) {
          tint = 0.75f;
          alpha = 0.6f;
        }
      }
      for (auto& comp : o->components()) {
        if (comp->destroyRequested() || !comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
          vec4 c = scaled(v4(img->color), tint);
          c.a *= alpha;
          drawImage(out, sprites, f, r, *img, c, reported);
        } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
          // Text takes the disabled fade but not the tint, so a label keeps its colour while its
          // widget is pressed.
          vec4 c = v4(txt->color);
          c.a *= alpha;
          drawText(out, font, f, r, txt->text, static_cast<float>(txt->fontSize), txt->bold, txt->alignment, c);
        }
      }
    }
  }
  drawFocus(engine, out);
}

void drawFocus(Engine& engine, Batch2D& out) {
  // The ring: a light band around the widget with a dark rim outside it, so it reads over
  // light panels and dark scenes alike, in the widget's own frame (it scales with a pulse).
  if (auto* nav = engine.findSubsystem<FocusNavigator>(); nav && nav->ringVisible()) {
    // Dereferenced without a check: this relies on ringVisible() being true only while something
    // is focused.
    const Selectable& s = *nav->focused();
    const UIRect ur = uiRectOf(s.gameObject());
    const Frame2D f = frameOf(ur.toScreen);
    // Converts the pixel sizes below into local units: at scale 2, px is 0.5 and the gap of 6
    // pixels is 3 units. The lower bound avoids dividing by zero for a widget scaled away to
    // nothing.
    const float px = 1 / std::max(f.scale(), 1e-3f);  // local units per screen pixel
    const Rect r = ur.local;
    const float gap = 6 * px, band = 5 * px, rim = 2 * px;
    // Round widgets get a round ring.
    bool round = false;
    for (const Image* img : s.gameObject().getComponents<Image>())
      round = round || img->sprite == "circle" || img->sprite == "pill";
    const float minSide = std::min(r.width, r.height);
    // The radius grows by the same distance as the rectangle, which keeps the ring parallel to the
    // widget's corners. For 100 x 60 at scale 1 it is 28 + 6 + 5 = 39.
    const float rad = (round ? minSide * 0.5f : std::min(28.0f, minSide * 0.5f)) + gap + band;
    const vec2 lo = r.min() - vec2(gap + band), hi = r.max() + vec2(gap + band);
    // Half a pixel wider than the rim itself, so it reaches under the band and leaves no seam
    // between them.
    out.roundedRing(f, lo - vec2(rim), hi + vec2(rim), rad + rim, rim + 0.5f * px, vec4(0.05f, 0.06f, 0.12f, 0.7f));
    out.roundedRing(f, lo, hi, rad, band, vec4(1.0f, 0.84f, 0.2f, 1));
  }
  // The aim point of a throw by keys or pad: a cross hair where the pointer is.
  if (auto* in = engine.findSubsystem<InputSystem>(); in && in->pointerFromKeys() && in->pointerHeld()) {
    const Frame2D f;
    const vec2 c = in->pointerPosition();
    // 1.8% of the screen height, 18 on a screen 1000 high, and at least 10 on small ones.
    const float r = std::max(10.0f, engine.screenSize.y * 0.018f);
    out.roundedRing(f, c - vec2(r + 2), c + vec2(r + 2), r + 2, 6, vec4(0.05f, 0.06f, 0.12f, 0.6f));
    out.roundedRing(f, c - vec2(r), c + vec2(r), r, 3, vec4(1.0f, 0.84f, 0.2f, 1));
    out.roundedRect(f, c - vec2(2.5f), c + vec2(2.5f), 2.5f, vec4(1.0f, 0.84f, 0.2f, 1));
  }
}

void drawGUI(const std::vector<GUICommand>& commands, float screenHeight, const Font& font, Batch2D& out) {
  const Frame2D f;
  for (const GUICommand& c : commands) {
    const Rect r = guiToScreen(c.rect, screenHeight);
    // Empty or inverted rectangles are dropped before any radius or margin is computed from them.
    if (r.width <= 0 || r.height <= 0) continue;
    const float size = static_cast<float>(c.style.effectiveFontSize());
    if (c.kind == GUICommand::Kind::Box) {
      out.roundedRect(f, r.min(), r.max(), std::min(6.0f, std::min(r.width, r.height) * 0.5f), vec4(0.05f, 0.05f, 0.08f, 0.62f));
      // The box's text sits inside a small margin.
      const float m = std::min(4.0f, r.width * 0.1f);
      // The margin comes off both sides but off the height once, at the top, since y is the lower
      // edge. A box 30 wide has a margin of 3 and leaves 24 for text.
      drawText(out, font, f, Rect{r.x + m, r.y, r.width - 2 * m, r.height - m}, c.text, size, false, c.style.alignment,
               v4(c.style.textColor));
    } else {
      drawText(out, font, f, r, c.text, size, false, c.style.alignment, v4(c.style.textColor));
    }
  }
}

// Checks against the list of names, so no SpriteAtlas has to be at hand.
bool drawsSprite(const std::string& sprite) {
  const std::vector<std::string>& pictures = spriteNames();
  return isShape(sprite) || std::find(pictures.begin(), pictures.end(), sprite) != pictures.end();
}

}  // namespace tt
