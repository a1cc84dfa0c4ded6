/*
 * Start looks up the hand's animator and image once; the two callbacks then use those references
 * and test them first, so a scene without the hand still steps through its cans.
 */
#include "menus/tutorial_can.h"

#include "platform/core/animator.h"
#include "platform/core/engine.h"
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
  auto point = [this](int n) {
    if (!handAnim) return;
    // The three parameters are set together so that one step clears the last: point(3) gives can2
    // 0, can3 1, can4 0.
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
    // No can follows this one, so the whole hand object is switched off instead of being pointed
    // elsewhere.
    if (handAnim) handAnim->gameObject().setActive(false);
  }
}

void tutorialCan::OnCollisionEnter(const tt::Collision& c) {
  if (c.compareTag("Player") && handSprite) handSprite->setEnabled(false);
}
