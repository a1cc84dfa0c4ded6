// check-scenes' menu rules: a scene with each reference a menu component works with left out
// once (and a poster picture misspelt, a level list with two chapters of four), beside
// components set up in full, which give no finding.
#include "menu_fixture.h"

#include "menus/menu_rules.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_rules.h"
#include "platform/render/render_components.h"

#include <vector>

namespace menus_test {
namespace {

// Writes small scene files into a temporary folder, loads them into a headless engine and runs the
// menu check or the sprite name check over their objects and templates. A check adds to the
// findings of the SceneCheck it is given; `describe` turns each into text with its place in the
// file, object, field and reason, and the whole list is compared, order included. The number after
// the file name counts from the first row of the raw string, so adding, removing or rewrapping a
// row of JSON means renumbering the expected texts that follow it.
TEST_F(MenuFixture, TheSceneCheckNamesEveryMenuReferenceThatIsNotSet) {
  const std::string file = scenes / "menu.json";
  // The object UI is the target of most references, as for those fields it is enough that
  // something is set. The button template is different: the rule looks for a LevelButton on it, so
  // List, which points at UI, gives a finding, while Fine, which points at Level Button, gives
  // none. Fine also has no chapter fields, which shows that a list without chapters is accepted.
  std::ofstream(file) << R"({ "objects": [
    { "name": "UI", "id": "ui", "components": [
      { "type": "Text", "id": "text" }, { "type": "Toggle", "id": "toggle" }, { "type": "Image", "id": "image" } ] },
    { "name": "Menu", "components": [
      { "type": "MainMenu", "playeButton": "@ui", "LevelSelectionUI": "@ui", "ModeSlectionUI": "@ui",
        "FirstPanel": "@ui", "MainUI": "@ui", "soundToggle": "@toggle", "HighScore": "@text",
        "comingSoon": "@text", "rateButton": "@ui" },
      { "type": "LevelSelect", "levelContent": "@ui" } ] },
    { "name": "List", "components": [ { "type": "LevelSelect", "levelHolder": "@ui", "levelContent": "@ui" } ] },
    { "name": "Tutorial", "components": [
      { "type": "howToPlayMenu", "holder": "@ui", "Description1": "@ui", "Description2": "@ui",
        "tutHand": "@ui", "FirstCan": "@ui" },
      { "type": "handHelp" } ] },
    { "name": "Poster", "components": [ { "type": "RandomTexture", "renderers": "@image" } ] },
    { "name": "Misspelt Poster", "components": [
      { "type": "RandomTexture", "renderers": "@image", "wallPosters": ["poster_1", "postr_2"] } ] },
    { "name": "Fine", "components": [
      { "type": "MainMenu", "playeButton": "@ui", "LevelSelectionUI": "@ui", "ModeSlectionUI": "@ui",
        "FirstPanel": "@ui", "MainUI": "@ui", "soundToggle": "@toggle", "HighScore": "@text",
        "comingSoon": "@text", "exitPop": "@ui", "rateButton": "@ui", "exitButton": "@ui" },
      { "type": "LevelSelect", "levelHolder": "@button", "levelContent": "@ui" },
      { "type": "howToPlayMenu", "holder": "@ui", "Description1": "@ui", "Description2": "@ui",
        "ballWrapper": "@ui", "tutHand": "@ui", "FirstCan": "@ui" },
      { "type": "handHelp", "handHelper": "@ui" },
      { "type": "RandomTexture", "renderers": "@image", "wallPosters": ["poster_1", "poster_4"] } ] },
    { "name": "Chapters", "components": [
      { "type": "LevelSelect", "levelHolder": "@button", "levelContent": "@ui", "chapterGrids": ["@ui", "@ui"], "chapterTexts": ["@text", "@text", "@text"] },
      { "type": "MechanicHint", "picture": "@image", "line": "@text" } ] } ],
  "templates": [
    { "name": "Level Button", "id": "button", "components": [
      { "type": "Text", "id": "number" }, { "type": "Button", "id": "press" },
      { "type": "LevelButton", "levelTxt": "@number", "levelButton": "@press", "lockedUI": "@lock",
        "StarUI": "@stars", "starImg": ["@stars", "@stars", "@stars"] } ],
      "children": [ { "name": "Lock", "id": "lock" }, { "name": "Stars", "id": "stars" } ] },
    { "name": "Two Stars", "components": [
      { "type": "Text", "id": "number2" },
      { "type": "LevelButton", "levelTxt": "@number2", "lockedUI": "@lock2", "StarUI": "@stars2",
        "starImg": ["@stars2", "@stars2"] } ],
      "children": [ { "name": "Lock", "id": "lock2" }, { "name": "Stars", "id": "stars2" } ] } ] })";
  tt::LoadedScene scene;
  tt::DataError err;
  // Fatal, since without a loaded scene there is nothing to check; the loader's own error goes
  // into the failure message.
  ASSERT_TRUE(tt::loadSceneFile(engine, file, scene, err)) << err.str();
  tt::SceneCheck check(engine, scene, file, 0, 1);
  checkMenuRules(check);
  std::vector<std::string> lines;
  for (const tt::SceneFinding& f : check.findings) lines.push_back(check.describe(f));
  // Findings come grouped by component type, not by place in the file: those of LevelButton (37,
  // 38) stand before that of MechanicHint (28). An unset field is placed where its component
  // starts, so exitPop gives 5. A field that is set but wrong is placed where it is written:
  // starImg gives 38, though its LevelButton starts at 37. Titles are counted against the grids
  // present, hence 3 for 2 rather than 3 for 4.
  const std::vector<std::string> expected = {
      file + ":5: object \"Menu\": field \"MainMenu.exitPop\": is not set",
      file + ":5: object \"Menu\": field \"MainMenu.exitButton\": is not set",
      file + ":8: object \"Menu\": field \"LevelSelect.levelHolder\": is not set",
      file + ":9: object \"List\": field \"LevelSelect.levelHolder\": the button template UI has no LevelButton",
      file + ":27: object \"Chapters\": field \"LevelSelect.chapterGrids\": needs a grid for each of the 4 chapters, has 2",
      file + ":27: object \"Chapters\": field \"LevelSelect.chapterTexts\": has 3 chapter titles for 2 chapter grids",
      file + ":37: object \"Two Stars\": field \"LevelButton.levelButton\": is not set",
      file + ":38: object \"Two Stars\": field \"LevelButton.starImg\": needs the three stars, has 2",
      file + ":28: object \"Chapters\": field \"MechanicHint.card\": is not set",
      file + ":11: object \"Tutorial\": field \"howToPlayMenu.ballWrapper\": is not set",
      file + ":13: object \"Tutorial\": field \"handHelp.handHelper\": is not set",
      file + ":14: object \"Poster\": field \"RandomTexture.wallPosters\": needs at least one picture",
      file + ":16: object \"Misspelt Poster\": field \"RandomTexture.wallPosters[1]\": no picture is named "
             "\"postr_2\": the poster would show a blank card",
  };
  EXPECT_EQ(lines, expected);
  // The scene was loaded directly and not through the engine's scene manager, so the test removes
  // its objects itself. A failed load returns before this point.
  for (tt::GameObject* g : scene.roots) engine.destroyImmediate(g);
}

// Covers two known names, one Image with no sprite and two unknown names. Plain gives no finding,
// so a sprite may be left out; a name has to match only when one is given.
TEST_F(MenuFixture, TheSceneCheckNamesAnImageWhoseSpriteTheUIDoesNotDraw) {
  const std::string file = scenes / "sprites.json";
  std::ofstream(file) << R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Star", "components": [ { "type": "Image", "sprite": "star" } ] },
      { "name": "Card", "components": [ { "type": "Image", "sprite": "panel" } ] },
      { "name": "Plain", "components": [ { "type": "Image" } ] },
      { "name": "Dot", "components": [ { "type": "Image", "sprite": "circel" } ] } ] } ],
  "templates": [
    { "name": "Row", "components": [ { "type": "Image", "sprite": "Lock" } ] } ] })";
  tt::LoadedScene scene;
  tt::DataError err;
  ASSERT_TRUE(tt::loadSceneFile(engine, file, scene, err)) << err.str();
  tt::SceneCheck check(engine, scene, file, 0, 1);
  tt::checkSpriteNames(check);
  std::vector<std::string> lines;
  for (const tt::SceneFinding& f : check.findings) lines.push_back(check.describe(f));
  // Dot is nested, so it is named by its path, Canvas/Dot, while Row, at the top of its template,
  // stands alone. The template's finding follows that of the scene's objects.
  const std::vector<std::string> expected = {
      file + ":6: object \"Canvas/Dot\": field \"Image.sprite\": no picture or shape is named \"circel\": it "
             "would show as a plain rectangle",
      file + ":8: object \"Row\": field \"Image.sprite\": no picture or shape is named \"Lock\": it would "
             "show as a plain rectangle",
  };
  EXPECT_EQ(lines, expected);
  for (tt::GameObject* g : scene.roots) engine.destroyImmediate(g);
}

}  // namespace
}  // namespace menus_test
