/*
 * Runs one step of a tutorial in which a pointing hand leads from can to can. Start caches the
 * hand's animator and picture, and the callbacks test both before use because either may be empty.
 * The "NextCan" trigger brings the picture back and acts on the step flag; a hit from a "Player"
 * object hides the picture again. validate checks the flags and can references this depends on.
 */
#include "menus/tutorial_can.h"

#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/ui/image.h"

void tutorialCan::Start() {
  if (tt::GameObject* hand = gameObject().engine().find("hand")) handAnim = hand->getComponent<tt::Animator>();
  if (handAnim) handSprite = handAnim->gameObject().getComponent<tt::Image>();
}

void tutorialCan::OnTriggerEnter(tt::Collider& other) {
  if (!other.compareTag("NextCan")) return;
  if (handSprite) handSprite->setEnabled(true);
  // Sets one integer to 1 and clears the other two, so no earlier target stays selected: point(3)
  // gives can2 = 0, can3 = 1, can4 = 0.
  auto point = [this](int n) {
    if (!handAnim) return;
    handAnim->SetInteger("can2", n == 2 ? 1 : 0);
    handAnim->SetInteger("can3", n == 3 ? 1 : 0);
    handAnim->SetInteger("can4", n == 4 ? 1 : 0);
  };
  auto show = [](const tt::Ref<tt::GameObject>& o, bool on) {
    if (o) o->setActive(on);
  };
  if (tutHand1) {
    show(can2, true);
    show(can3, false);
    show(can4, false);
    point(2);
  } else if (tutHand2) {
    show(can3, true);
    show(can4, false);
    point(3);
  } else if (tutHand3) {
    show(can4, true);
    point(4);
  } else if (tutHand4) {
    // No can follows the last step, so the whole hand object goes inactive, not just its picture.
    if (handAnim) handAnim->gameObject().setActive(false);
  }
}

void tutorialCan::OnCollisionEnter(const tt::Collision& c) {
  if (c.compareTag("Player") && handSprite) handSprite->setEnabled(false);
}

void tutorialCan::reflect(tt::TypeBuilder<tutorialCan>& b) {
  b.field("tutHand1", &tutorialCan::tutHand1)
      .field("tutHand2", &tutorialCan::tutHand2)
      .field("tutHand3", &tutorialCan::tutHand3)
      .field("tutHand4", &tutorialCan::tutHand4)
      .field("can2", &tutorialCan::can2)
      .field("can3", &tutorialCan::can3)
      .field("can4", &tutorialCan::can4)
      .field("handAnim", &tutorialCan::handAnim)
      .field("handSprite", &tutorialCan::handSprite);
}

void tutorialCan::validate(const tutorialCan& self, tt::ComponentReport& r) {
  const bool hands[] = {self.tutHand1, self.tutHand2, self.tutHand3, self.tutHand4};
  int set = 0, first = 0;
  for (int k = 1; k <= 4; ++k)
    if (hands[k - 1]) {
      ++set;
      // Keeps the lowest step set, the one the else-if chain in OnTriggerEnter would take.
      if (!first) first = k;
    }
  if (set != 1)
    r.field("tutHand1", "exactly one of tutHand1 to tutHand4 is set on a tutorial can; " + std::to_string(set) + " are");
  // Step k shows can k + 1 and hides the ones after it.
  const tt::Ref<tt::GameObject>* cans[] = {nullptr, nullptr, &self.can2, &self.can3, &self.can4};
  // Step 2 checks can3 and can4; step 4 or no step checks nothing. Inside the loop k is at least
  // 2, so the null entries are never dereferenced.
  for (int k = first + 1; first && first < 4 && k <= 4; ++k)
    if (!*cans[k])
      r.field("can" + std::to_string(k), "is not set; step " + std::to_string(first) + " shows or hides it");
}
