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

namespace tt::detail {
// Alignments are written by name in scene files ("MiddleCenter").
template <>
struct FieldTraits<TextAnchor> {
  static constexpr FieldKind kind = FieldKind::String;
  static FieldValue get(const TextAnchor& v) { return std::string(textAnchorName(v)); }
  static bool set(TextAnchor& v, const FieldValue& x) {
    auto* s = std::get_if<std::string>(&x);
    return s && parseTextAnchor(*s, v);
  }
};
}  // namespace tt::detail

namespace tt {

void registerUIComponents(Registry& r) {
  // check-scenes: every widget names operations that exist, with arguments they take.
  SceneRules::global().add("widget bindings", [](SceneCheck& c) { checkUIBindings(c.engine, c.findings); });

  using Targets = std::vector<Ref<GameObject>>;
  using Methods = std::vector<std::string>;

  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder)
      .field("worldSpace", &Canvas::worldSpace);

  r.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  r.add<TallLayout>("TallLayout")
      .field("anchorMin", &TallLayout::anchorMin)
      .field("anchorMax", &TallLayout::anchorMax)
      .field("pivot", &TallLayout::pivot)
      .field("anchoredPosition", &TallLayout::anchoredPosition)
      .field("sizeDelta", &TallLayout::sizeDelta);

  r.add<Image>("Image")
      .field<Color>("color", &Image::color)
      .field<bool>("raycastTarget", &Image::raycastTarget)
      .field("sprite", &Image::sprite)
      .field("preserveAspect", &Image::preserveAspect);

  r.add<Text>("Text")
      .field<Color>("color", &Text::color)
      .field<bool>("raycastTarget", &Text::raycastTarget)
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold);

  r.add<Button>("Button")
      .field<bool>("interactable", &Button::interactable)
      .field("onClickTargets", &Button::onClickTargets)
      .field("onClickMethods", &Button::onClickMethods);

  r.add<Toggle>("Toggle")
      .field<bool>("interactable", &Toggle::interactable)
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field<Targets>("onValueChangedTargets", &Toggle::onValueChangedTargets)
      .field<Methods>("onValueChangedMethods", &Toggle::onValueChangedMethods);

  r.add<Slider>("Slider")
      .field<bool>("interactable", &Slider::interactable)
      .field("minValue", &Slider::minValue_)
      .field("maxValue", &Slider::maxValue_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field<Targets>("onValueChangedTargets", &Slider::onValueChangedTargets)
      .field<Methods>("onValueChangedMethods", &Slider::onValueChangedMethods);

  r.add<GridLayout>("GridLayout")
      .field("cellSize", &GridLayout::cellSize)
      .field("spacing", &GridLayout::spacing)
      .field("constraintCount", &GridLayout::constraintCount)
      .field("childAlignment", &GridLayout::childAlignment)
      .field("paddingLeft", &GridLayout::paddingLeft)
      .field("paddingRight", &GridLayout::paddingRight)
      .field("paddingTop", &GridLayout::paddingTop)
      .field("paddingBottom", &GridLayout::paddingBottom);
}

}  // namespace tt
