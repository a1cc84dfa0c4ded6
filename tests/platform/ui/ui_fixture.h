#pragma once
// A headless engine with a canvas, and helpers to build UI objects and to press the screen
// through the real frame loop (input snapshot, pointer dispatch, ...).
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace tt::test {

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() { engine.screenSize = Vec2(1920, 1080); }

  // A root canvas at the reference resolution (1 pixel per canvas unit at 1920x1080).
  Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    GameObject* g = engine.createObject(name);
    Canvas* c = g->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    return *c;
  }

  // An object with a RectTransform centred in its parent: pivot at the centre, at `pos`.
  GameObject& makeRect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* g = engine.createObject(name, &parent);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *g;
  }

  GameObject& makeImage(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& g = makeRect(parent, name, pos, size);
    g.addComponent<Image>();
    return g;
  }

  // Screen pixels from the bottom-left.
  void press(Vec2 p) { step(p, true); }
  void drag(Vec2 p) { step(p, true); }
  void release(Vec2 p) { step(p, false); }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
  void step(Vec2 p, bool held) {
    backend.input.pointerPresent = true;
    backend.input.pointer = p;
    backend.input.pointerHeld = held;
    loop.frame();
  }

  Engine engine;
  HeadlessBackend backend{1.0 / 60.0};
  FrameLoop loop{engine, backend};
};

// Screen centre of the canvas at 1920x1080: canvas units and pixels coincide.
inline Vec2 centre(Vec2 offset = {0, 0}) { return Vec2(960, 540) + offset; }

}  // namespace tt::test
