// The tutorial's panel, cans, pointing hand and drag hint.
#include "menu_fixture.h"

#include "menus/hand_help.h"
#include "menus/hand_pointer.h"
#include "menus/how_to_play_menu.h"
#include "menus/tutorial_can.h"
#include "persistence/save_file.h"
#include "platform/core/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace menus_test {
namespace {

// Rebuilds the panel by hand: a holder with an Image and a Box child that carries both pages and
// the Next control, page 2 hidden. The ball, the hand and the first can start inactive, so finding
// them active after a skip shows that the menu turned them on.
class HowToPlayTest : public MenuFixture {
 protected:
  HowToPlayTest() {
    holder = &uiObject("HowToPlay");
    holder->addComponent<tt::Image>();
    tt::GameObject& box = uiObject("Box", holder);
    page1 = &uiObject("Description1", &box);
    page2 = &uiObject("Description2", &box);
    next = &uiObject("Next", &box);
    page2->setActive(false);
    // The loop runs over the addresses of the members, so it fills in the pointers themselves.
    // This must come before the menu's fields are set from them below.
    for (auto** o : {&ball, &hand, &can1}) {
      *o = engine.createObject("practice");
      (*o)->setActive(false);
    }
    menu = engine.createObject("Tutorial")->addComponent<howToPlayMenu>();
    menu->holder = holder;
    menu->Description1 = page1;
    menu->Description2 = page2;
    menu->ballWrapper = ball;
    menu->tutHand = hand;
    menu->FirstCan = can1;
  }
  // What the file says, as the next run would read it.
  int storedProgress() {
    // Decodes the file on disk instead of asking the SaveData in memory, so a record that was
    // changed but not saved is noticed. EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value.
    DecodedSave d;
    std::string why;
    EXPECT_TRUE(readSaveFile(saveFilePath(), d, why)) << why;
    return d.data.sceneNumber;
  }
  // The panel goes and the three practice objects come as one step, and both skip tests check it
  // here.
  void expectPracticeStarted() {
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(can1->activeSelf());
  }

  tt::GameObject *holder, *page1, *page2, *next, *ball, *hand, *can1;
  howToPlayMenu* menu;
};

TEST_F(HowToPlayTest, PanelPopsInOnTheFirstFrameOnPageOne) {
  // The holder is hidden first, so that the menu itself has to show it on its first frame.
  holder->setActive(false);
  frame();
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_FLOAT_EQ(holder->getComponent<tt::Image>()->opacity(), 0);
  // Long enough for the pop-in to finish. The Image's opacity goes from 0 to 0.7, and the Box, the
  // holder's first child, ends at full scale.
  run(1.1);
  EXPECT_FLOAT_EQ(holder->getComponent<tt::Image>()->opacity(), 0.7f);
  EXPECT_EQ(holder->transform().children()[0]->localScale(), tt::Vec3(1));
  EXPECT_TRUE(page1->activeSelf());
  EXPECT_FALSE(ball->activeSelf());
}

TEST_F(HowToPlayTest, NextTurnsToPageTwoAndTakesItsOwnControlAway) {
  frame();
  // The control to hide is the argument: the menu has no field for it in this setup, so the test
  // passes the object it then expects to be gone.
  menu->NextBtn(next);
  EXPECT_FALSE(page1->activeSelf());
  EXPECT_TRUE(page2->activeSelf());
  EXPECT_FALSE(next->activeSelf());
  EXPECT_TRUE(holder->activeSelf());
}

TEST_F(HowToPlayTest, SkipFromEitherPageStartsThePracticeAndRecordsLevelOne) {
  for (bool fromPage2 : {false, true}) {
    SCOPED_TRACE(fromPage2 ? "page 2" : "page 1");
    // Each pass makes its own save manager before the frame, so that the menu has one to record
    // the progress in when SkipBtn is called.
    SaveData& save = saveManager();
    frame();
    if (fromPage2) menu->NextBtn(next);
    menu->SkipBtn();
    expectPracticeStarted();
    EXPECT_EQ(save.data.sceneNumber, 1);
    EXPECT_EQ(storedProgress(), 1);
    // The first manager stays the instance for as long as its object lives. It is destroyed at
    // once, not at the end of a frame, so the next pass does not create a mere copy.
    engine.destroyImmediate(&save.gameObject());
    // The skip has hidden the holder, and the next pass needs the panel open again.
    holder->setActive(true);
  }
}

// A skip may raise the progress to 1 but must not lower it: a record at 23 stays at 23, both in
// memory and in the file.
TEST_F(HowToPlayTest, SkipKeepsProgressAlreadyBeyondLevelOne) {
  PlayerData record;
  record.sceneNumber = 23;
  SaveData& save = saveManager(record);
  frame();
  menu->SkipBtn();
  expectPracticeStarted();
  EXPECT_EQ(save.data.sceneNumber, 23);
  EXPECT_EQ(storedProgress(), 23);
}

// The back key pauses the level before the practice starts too: the level's screen, with its
// pause panel, must then show over this panel's, and the panel come back on top on resume.
TEST_F(HowToPlayTest, APauseShowsOverThePanelAndThePanelComesBackOnTopAfter) {
  canvas().getComponent<tt::Canvas>()->sortOrder = 2;  // over the level's screen, as in the tutorial
  tt::GameObject* level = engine.createObject("Level Canvas");
  level->addComponent<tt::Canvas>();
  // The list runs from the first canvas drawn to the last, so its back is the one seen on top.
  auto topmost = [&] { return &engine.subsystem<tt::UISystem>().canvasesInDrawOrder().back()->gameObject(); };
  frame();
  EXPECT_EQ(topmost(), &canvas());
  // The last pass pauses during the practice: the same screen holds the pointing hand and the
  // drag hint, which must not stand over the pause panel either.
  for (const char* when : {"resumed", "skipped while paused", "paused in the practice"}) {
    SCOPED_TRACE(when);
    // A time scale of 0 stands for the pause here; no pause panel is opened. The frame after each
    // change gives the menu its chance to react before the order is checked.
    tt::Time::setTimeScale(0);
    frame();
    EXPECT_EQ(topmost(), level);
    // The word is compared as a std::string because == on two char pointers would compare
    // addresses. Skipping here closes the panel during the pause, and the canvas must still return
    // to the top afterwards. It also leaves the practice running for the last pass.
    if (when == std::string("skipped while paused")) menu->SkipBtn();
    tt::Time::setTimeScale(1);
    frame();
    EXPECT_EQ(topmost(), &canvas());
    // The exact order has to come back, not just one that is high enough, or repeated pauses could
    // make it drift.
    EXPECT_EQ(canvas().getComponent<tt::Canvas>()->sortOrder, 2);
  }
}

// Sets up what a tutorial can acts on: a hand with an Animator and an Image, three further cans
// with the third hidden, a trigger volume tagged NextCan and a ball tagged Player. The tests call
// the can's handlers directly, so no physics has to run.
class TutorialCanTest : public MenuFixture {
 protected:
  TutorialCanTest() {
    hand = engine.createObject("hand");
    anim = hand->addComponent<tt::Animator>();
    sprite = hand->addComponent<tt::Image>();
    for (auto** c : {&can2, &can3, &can4}) *c = engine.createObject("Can");
    can3->setActive(false);
    nextCan = engine.createObject("NextCan volume");
    nextCan->tag = "NextCan";
    volume = nextCan->addComponent<tt::BoxCollider>();
    ballObj = engine.createObject("Ball");
    ballObj->tag = "Player";
  }
  // Makes a can with the given step flags. The frame before the return is needed: a can finds the
  // hand's Animator and Image on its first active frame, and the handlers work on those.
  tutorialCan& can(bool f1, bool f2, bool f3, bool f4) {
    auto* c = engine.createObject("TutorialCan")->addComponent<tutorialCan>();
    c->tutHand1 = f1;
    c->tutHand2 = f2;
    c->tutHand3 = f3;
    c->tutHand4 = f4;
    c->can2 = can2;
    c->can3 = can3;
    c->can4 = can4;
    frame();
    return *c;
  }
  // Hands over a collision with just the other object filled in, which is enough for the can to
  // recognise the ball.
  void hitByBall(tutorialCan& c) {
    tt::Collision hit;
    hit.gameObject = ballObj;
    c.OnCollisionEnter(hit);
  }
  // The three parameters as digits in a row: can2 at 1 with the others at 0 gives "100".
  std::string params() const {
    return std::to_string(anim->GetInteger("can2")) + std::to_string(anim->GetInteger("can3")) +
           std::to_string(anim->GetInteger("can4"));
  }
  // One character for each can, with a dash for a hidden one: "2-4" means that cans 2 and 4 show
  // and can 3 does not.
  std::string cansShown() const {
    return std::string(can2->activeSelf() ? "2" : "-") + (can3->activeSelf() ? "3" : "-") +
           (can4->activeSelf() ? "4" : "-");
  }

  tt::GameObject *hand, *can2, *can3, *can4, *nextCan, *ballObj;
  tt::Animator* anim;
  tt::Image* sprite;
  tt::BoxCollider* volume;
};

TEST_F(TutorialCanTest, FallingIntoTheNextCanVolumeMovesTheTutorialOnByItsFirstFlag) {
  // Each row starts from cans "2-4" and parameters "000". Step 1 hides can 4 and gives "2--", step
  // 2 swaps can 4 for can 3 and gives "23-". Step 4 leaves the cans alone and puts the hand away.
  // With all flags set the result is that of step 1, so the flags are tried in order.
  struct Case {
    const char* name;
    bool f1, f2, f3, f4;
    const char* cans;    // cans 2..4 shown afterwards (from 2 and 4 shown, 3 hidden)
    const char* params;  // "can2" "can3" "can4" afterwards (from 0, 0, 0)
    bool handActive;
  } cases[] = {
      {"step 1", true, false, false, false, "2--", "100", true},
      {"step 1 wins over the others", true, true, true, true, "2--", "100", true},
      {"step 2", false, true, false, false, "23-", "010", true},
      {"step 3", false, false, true, false, "2-4", "001", true},
      {"step 4", false, false, false, true, "2-4", "000", false},
      {"no step", false, false, false, false, "2-4", "000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cans, the hand and its parameters are shared by all rows, so each row first restores the
    // state its expected values count from.
    can2->setActive(true);
    can3->setActive(false);
    can4->setActive(true);
    hand->setActive(true);
    for (const char* p : {"can2", "can3", "can4"}) anim->SetInteger(p, 0);
    tutorialCan& t = can(c.f1, c.f2, c.f3, c.f4);
    hitByBall(t);
    // The hit switches off the Image and not the hand object, so the fall can switch it on again.
    // In step 4 the Image is on as well, but the object that carries it is inactive.
    EXPECT_FALSE(sprite->enabled());
    t.OnTriggerEnter(*volume);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_EQ(cansShown(), c.cans);
    EXPECT_EQ(params(), c.params);
    EXPECT_EQ(hand->activeSelf(), c.handActive);
    engine.destroyImmediate(&t.gameObject());
  }
}

TEST_F(TutorialCanTest, OnlyTheBallHidesTheHandAndOnlyTheNextCanVolumeShowsIt) {
  tutorialCan& t = can(true, false, false, false);
  tt::Collision shelf;
  // Any object that is not the ball will do as the thing the can touches.
  shelf.gameObject = can2;
  t.OnCollisionEnter(shelf);
  EXPECT_TRUE(sprite->enabled());
  hitByBall(t);
  EXPECT_FALSE(sprite->enabled());
  // The same collider without its tag must no longer count as the volume.
  nextCan->tag = "Untagged";
  t.OnTriggerEnter(*volume);  // some other trigger: the can has not fallen yet
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(params(), "000");
}

TEST_F(TutorialCanTest, ACanShownLaterFindsTheHandOnItsOwnFirstFrame) {
  tt::GameObject* later = engine.createObject("Can 2");
  later->setActive(false);
  auto* t = later->addComponent<tutorialCan>();
  // A frame passes while the can is inactive and it finds nothing. The lookup has to wait for the
  // can's own first frame, since the later cans start hidden.
  frame();
  EXPECT_FALSE(t->handAnim);
  later->setActive(true);
  frame();
  EXPECT_EQ(t->handAnim.get(), anim);
  EXPECT_EQ(t->handSprite.get(), sprite);
}

TEST_F(MenuFixture, TheHandGoesToTheCanItsParametersNameAndTapsBelowIt) {
  tt::GameObject* cam = engine.createObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->addComponent<tt::Camera>();
  cam->transform().setPosition({0, 1.9f, -6.5f});
  tt::GameObject& hand = uiObject("hand");
  auto* anim = hand.addComponent<tt::Animator>();
  auto* pointer = hand.addComponent<HandPointer>();
  pointer->offset = {0, -48};  // straight below the can, as the tutorial has it
  // The place in this list is the number the pointer reports. The x positions all differ, so
  // pointing at the wrong can would show in the hand's position.
  for (float x : {0.0f, -0.8f, 0.8f, 0.4f}) {
    tt::GameObject* can = engine.createObject("Can");
    can->transform().setPosition({x, 1.2f, 3.0f});
    pointer->cans.push_back(can);
  }
  // Works out where the hand should rest: the can's position projected to screen pixels, plus the
  // pointer's offset.
  auto under = [&](int k) {
    const tt::Vec3 s = camera->worldToScreenPoint(pointer->cans[static_cast<size_t>(k)]->transform().position());
    return tt::Vec2(s.x, s.y) + pointer->offset;  // 1 canvas unit per pixel at 1920 x 1080
  };
  // With all parameters at 0 the hand belongs to the first can, index 0. A 1 in can2, can3 or can4
  // selects index 1, 2 or 3.
  struct Case {
    int can2, can3, can4;
    int pointed;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}};
  for (const Case& c : cases) {
    anim->SetInteger("can2", c.can2);
    anim->SetInteger("can3", c.can3);
    anim->SetInteger("can4", c.can4);
    // Time for the hand to travel to its new can before its position is read.
    run(2);
    EXPECT_EQ(pointer->pointedCan(), c.pointed);
    const tt::Vec2 at = hand.getComponent<tt::RectTransform>()->anchoredPosition;
    // It has arrived: at most one tap above its place under the can.
    EXPECT_NEAR(at.x, under(c.pointed).x, 0.5f) << "can " << c.pointed + 1;
    EXPECT_GE(at.y, under(c.pointed).y - 0.5f);
    EXPECT_LE(at.y, under(c.pointed).y + pointer->tap + 0.5f);
  }
}

TEST_F(MenuFixture, DraggingTheBallTakesTheDragHintAwayForGood) {
  tt::GameObject* hint = engine.createObject("DragHint");
  auto* help = engine.createObject("Ball")->addComponent<handHelp>();
  help->handHelper = hint;
  help->OnMouseDrag();
  EXPECT_FALSE(hint->activeSelf());
  // The release and one more frame are the moments at which a hint that was hidden just for the
  // drag would come back.
  help->OnMouseUp();
  frame();
  EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
}  // namespace menus_test
