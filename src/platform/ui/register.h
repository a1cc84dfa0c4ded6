#pragma once
// Registers the UI components (Canvas, RectTransform, Image, Text, Button, Slider, Toggle,
// GridLayout) and their fields so scene files can build a UI.
namespace tt {

class Registry;
void registerUIComponents(Registry& registry);

}  // namespace tt
