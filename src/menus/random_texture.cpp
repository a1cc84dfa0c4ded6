/*
 * Awake dresses one poster from the engine's shared random source: whether it shows, its picture,
 * place, size and turn. The values go to the image named by renderers, its layout and its
 * transform. Because the source is shared, adding, removing or reordering a draw changes what a
 * given seed produces from there on.
 */
#include "menus/random_texture.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <cstdio>

void RandomTexture::Awake() {
  if (!renderers) {
    tt::log::warn("%s: RandomTexture.renderers names no image\n", gameObject().path().c_str());
    // Leaves before the first draw, so a poster without an image takes nothing from the random
    // sequence.
    return;
  }
  tt::Random& random = gameObject().engine().random;
  transfom = renderers->gameObject().getComponent<tt::RectTransform>();
  // The upper bound of a whole-number range is left out: range(0, 2) gives 0 or 1, and the picture
  // index below stays under the list's size for the same reason.
  renderers->gameObject().setActive(random.range(0, 2) == 1);
  if (wallPosters.empty())
    tt::log::warn("%s: RandomTexture.wallPosters is empty; the poster keeps its picture\n",
                 gameObject().path().c_str());
  else
    renderers->sprite = wallPosters[static_cast<size_t>(random.range(0, static_cast<int>(wallPosters.size())))];
  const int x = random.range(-100, 100);  // drawn before y: the order is part of the look a seed gives
  const int y = random.range(-140, 40);
  const tt::Vec2 place(static_cast<float>(x), static_cast<float>(y));
  const float size = random.range(0.6f, 1.0f);
  const float turn = static_cast<float>(random.range(0, 361));
  if (transfom) transfom->anchoredPosition = place;
  tt::Transform& t = renderers->transform();
  t.setLocalScale(tt::Vec3(size));
  t.setLocalEulerAngles(tt::Vec3(0, 0, turn));
}

void RandomTexture::reflect(tt::TypeBuilder<RandomTexture>& b) {
  b.field("wallPosters", &RandomTexture::wallPosters)
      .field("renderers", &RandomTexture::renderers)
      .field("transfom", &RandomTexture::transfom)
      .optional("transfom");  // the image's layout, found at creation
}
