// The level list built from the save record: which buttons open, their stars, and where a
// press leads.
#include "menu_fixture.h"

#include "menus/level_button.h"
#include "menus/level_select.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace menus_test {
namespace {

// Builds the level list from a save record held in memory and checks which buttons open, how many
// stars they show and which scene a press loads. A test fills a PlayerData, hands it to the save
// manager, wires a LevelSelect to a dormant button template and runs one frame, which fills the
// grid. Record and references must be in place before that frame, because the list is built then
// and not again. The chapter test does this wiring itself, since its extra grids and titles have
// to be set by then too.
class LevelSelectTest : public MenuFixture {
 protected:
  // The template as the menu scene has it: number, lock, star area with three stars.
  tt::GameObject& buttonTemplate() {
    tt::GameObject* t = engine.createDormant("Level", nullptr, true);
    auto* lb = t->addComponent<LevelButton>();
    lb->levelButton = t->addComponent<tt::Button>();
    tt::GameObject* txt = engine.createDormant("Number", t, true);
    lb->levelTxt = txt->addComponent<tt::Text>();
    lb->lockedUI = engine.createDormant("Lock", t, true);
    lb->StarUI = engine.createDormant("Stars", t, true);
    for (int k = 0; k < 3; ++k) lb->starImg.push_back(engine.createDormant("Star", lb->StarUI.get(), true));
    return *t;
  }

  // The grid for this record, built on the list's first frame.
  LevelSelect& build(const PlayerData& record) {
    saveManager(record);
    tt::GameObject& panel = uiObject("LevelSelectionUI");
    auto* list = panel.addComponent<LevelSelect>();
    list->levelHolder = &buttonTemplate();
    list->levelContent = &uiObject("Grid", &panel);
    frame();
    return *list;
  }
  // Level n is child n - 1 of the grid, so this relies on the buttons being added in level order.
  // `at` throws for level 0 or one past the end.
  LevelButton& button(LevelSelect& list, int level) {
    auto& kids = list.levelContent->transform().children();
    return *kids.at(static_cast<size_t>(level - 1))->gameObject().getComponent<LevelButton>();
  }
  // Uses activeInHierarchy, so a star that is itself active under a hidden star area does not
  // count. A locked level therefore gives 0 whatever state its stars are in.
  static int starsShown(LevelButton& b) {
    int n = 0;
    for (auto& s : b.starImg) n += s->activeInHierarchy() ? 1 : 0;
    return n;
  }
};

struct ProgressCase {
  int progress;
  int open;  // levels 1..open are open
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one from MenuFixture.
class LevelSelectProgress : public LevelSelectTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelSelectProgress, LevelsUpToTheStoredProgressOpenTheRestLockedNumbersOnAll) {
  PlayerData record;
  record.sceneNumber = GetParam().progress;
  // Locked levels get three stars as well, so a count of 0 there shows that the list hid them, not
  // that the record had none.
  for (int n = 0; n < PlayerData::kStarSlots; ++n) record.starsCount[n] = 3;
  LevelSelect& list = build(record);
  EXPECT_EQ(list.progress, GetParam().progress);
  ASSERT_EQ(list.levelContent->transform().children().size(), 60u);
  for (int n = 1; n <= 60; ++n) {
    LevelButton& b = button(list, n);
    const bool open = n <= GetParam().open;
    EXPECT_EQ(b.levelTxt->text, std::to_string(n));
    EXPECT_EQ(b.levelButton->interactable, open) << "level " << n;
    EXPECT_EQ(b.lockedUI->activeSelf(), !open) << "level " << n;
    EXPECT_EQ(b.StarUI->activeSelf(), open) << "level " << n;
    EXPECT_EQ(starsShown(b), open ? 3 : 0) << "level " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelSelectProgress,
                         ::testing::Values(ProgressCase{0, 0}, ProgressCase{1, 1}, ProgressCase{17, 17},
                                           ProgressCase{60, 60}, ProgressCase{61, 60},
                                           ProgressCase{5000, 60}));

TEST_F(LevelSelectTest, StarsFollowTheRecordOnlyForOpenLevelsAndOnlyOneToThree) {
  PlayerData record;
  record.sceneNumber = 6;
  const int stored[] = {0, 1, 2, 3, 4, -1, 3};  // levels 0..6; level 7 (locked) below
  for (int n = 0; n <= 6; ++n) record.starsCount[n] = stored[n];
  record.starsCount[7] = 3;
  LevelSelect& list = build(record);
  // Shifted by one against `stored`: shown[0] is level 1, which reads stored[1]. Level 4 holds 4
  // and level 5 holds -1, both outside 1 to 3, so they show none; level 7 holds 3 but lies past
  // progress 6.
  const int shown[] = {1, 2, 3, 0, 0, 3, 0};  // levels 1..7
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(starsShown(button(list, n)), shown[n - 1]) << "level " << n;
  // Two stars are the first two.
  EXPECT_TRUE(button(list, 2).starImg[0]->activeSelf());
  EXPECT_TRUE(button(list, 2).starImg[1]->activeSelf());
  EXPECT_FALSE(button(list, 2).starImg[2]->activeSelf());
}

TEST_F(LevelSelectTest, AnOpenButtonLoadsItsLevelALockedOneIgnoresThePress) {
  PlayerData record;
  record.sceneNumber = 5;
  LevelSelect& list = build(record);
  // With progress 5, level 6 is the first locked one. The frame after the refused press would
  // carry out a requested load, so -1 means none was requested.
  EXPECT_FALSE(button(list, 6).levelButton->click());
  frame();
  EXPECT_EQ(activeScene(), -1);
  EXPECT_TRUE(button(list, 5).levelButton->click());
  frame();
  EXPECT_EQ(activeScene(), 5);
}

TEST_F(LevelSelectTest, TheGridIsBuiltOnceWhateverLaterChangesTheRecord) {
  PlayerData record;
  record.sceneNumber = 2;
  LevelSelect& list = build(record);
  // Progress 9 would open level 3 if the record were read again when the panel is switched off and
  // on. A second build would also leave 120 buttons instead of 60.
  SaveData::instance->data.sceneNumber = 9;
  list.gameObject().setActive(false);
  list.gameObject().setActive(true);
  frame();
  EXPECT_EQ(list.levelContent->transform().children().size(), 60u);
  EXPECT_FALSE(button(list, 3).levelButton->interactable);
}

// The menu's list: a grid and a title per chapter, the stars of all beside the caption.
TEST_F(LevelSelectTest, ChaptersTakeFifteenLevelsEachAndShowTheStarsTheRecordHolds) {
  PlayerData record;
  record.sceneNumber = 33;
  for (int n = 1; n <= 33; ++n) record.starsCount[n] = 1 + n % 3;  // 2, 3, 1, 2, ...
  record.starsCount[40] = 3;  // beyond the progress: the list shows no stars there, nor counts them
  record.starsCount[61] = 3;  // the tutorial's entry is no level
  saveManager(record);
  tt::GameObject& panel = uiObject("LevelSelectionUI");
  auto* list = panel.addComponent<LevelSelect>();
  list->levelHolder = &buttonTemplate();
  list->levelContent = &uiObject("Unused", &panel);
  for (int c = 0; c < 4; ++c) {
    list->chapterGrids.push_back(&uiObject("Grid " + std::to_string(c), &panel));
    list->chapterTexts.push_back(uiObject("Title " + std::to_string(c), &panel).addComponent<tt::Text>());
  }
  list->starsText = uiObject("Total", &panel).addComponent<tt::Text>();
  frame();
  EXPECT_TRUE(list->levelContent->transform().children().empty());
  for (int c = 0; c < 4; ++c) {
    auto& kids = list->chapterGrids[static_cast<size_t>(c)]->transform().children();
    // Ends the test on a wrong count, since the loop below indexes `kids` without a bounds check.
    ASSERT_EQ(kids.size(), 15u) << "chapter " << c;
    for (int k = 0; k < 15; ++k)
      EXPECT_EQ(kids[static_cast<size_t>(k)]->gameObject().getComponent<LevelButton>()->levelTxt->text,
                std::to_string(c * 15 + k + 1));
  }
  // Levels 1-15: five each of 2, 3, 1 stars; 16-30 the same; 31-33: 2 + 3 + 1; level 40 locked.
  const char* titles[] = {"30/45", "30/45", "6/45", "0/45"};
  // Each chapter is out of 15 * 3 = 45. Level 40 belongs to the third one (31 to 45), which would
  // read 9/45 if its stars counted.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(list->chapterTexts[static_cast<size_t>(c)]->text, titles[c]) << "chapter " << c;
  // 30 + 30 + 6 + 0 out of 60 * 3. Counting slot 40 or slot 61 would give 69.
  EXPECT_EQ(list->starsText->text, "66 / 180");
}

}  // namespace
}  // namespace menus_test
