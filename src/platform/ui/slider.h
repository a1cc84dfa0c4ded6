#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing on its track moves
// the value to the pointer; pressing on the handle keeps the grip where it was taken, so the
// value does not jump; dragging moves the value with the pointer. onValueChanged fires on every
// change of the value, from the pointer or from code, and not when the value stays the same.
//
// The slider places its parts: the fill rectangle stretches from the left of its parent to the
// value, the handle's anchors sit at the value. The track is the handle's parent rectangle
// (else the fill's parent, else the slider's own).
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tt {

class Registry;
void registerUIComponents(Registry& registry);

class Slider : public Selectable {
 public:
  static void reflect(tt::TypeBuilder<Slider>& b);  // its fields for scene files and scripts
  UIEvent<float> onValueChanged;
  std::vector<Ref<GameObject>> onValueChangedTargets;
  std::vector<std::string> onValueChangedMethods;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  bool wholeNumbers = false;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;

  // Changing a limit clamps the value into the new range (and fires if that changes it).
  void setMinValue(float v);
  void setMaxValue(float v);
  // Clamped to the range and rounded when wholeNumbers.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  void setNormalizedValue(float t);
  // Moves the value `steps` steps up (down when negative), with its change event: a step is 1
  // for whole numbers, else a twentieth of the range. The keys and the gamepad move it so.
  void step(int steps);

  void Awake() override;
  void OnEnable() override { updateVisuals(); }
  void listBindings(std::vector<std::pair<std::string, Bindings>>& out) const override {
    out.push_back({"onValueChanged", {&onValueChangedTargets, &onValueChangedMethods}});
  }

 protected:
  void pointerDown(Vec2 screen) override;
  void pointerDrag(Vec2 screen) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  bool trackFraction(Vec2 screen, float& t) const;  // pointer x as a fraction of the track
  UIRect track() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  float grip_ = 0;  // track fraction between the pointer and the value, kept through a drag
};

}  // namespace tt
