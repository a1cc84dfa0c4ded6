/*
 * Makes the UI components known to the registry under the names scene files use, and adds the
 * scene check for widget bindings.
 */
#include "platform/ui/register.h"

#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace tt {

void registerUIComponents(Registry& r) {
  // check-scenes: every widget names operations that exist, with arguments they take.
  SceneRules::global().add("widget bindings", [](SceneCheck& c) { checkUIBindings(c.engine, c.findings); });

  // Each string is the name a scene file gives the component, so changing one breaks the scenes
  // that use it.
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<TallLayout>("TallLayout");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<Toggle>("Toggle");
  r.add<Slider>("Slider");
  r.add<GridLayout>("GridLayout");
}

}  // namespace tt
