// Board layouts: which position set a screen uses, and the authoring command that takes the positions from
// marker objects.

#include "game/Model/PresetConfig.h"
#include "platform/SceneObject.h"
#include "tests/game/GameFixture.h"

using Sources::Core::PresetConfig;

namespace {

// Checks how a board layout picks between its two position lists by screen ratio, and how its
// update command fills those lists from the children of two marker objects. The fixture's
// application supplies the screen size used when no ratio is passed.
class PresetConfigTest : public GameTests::GameFixture {};

TEST_F(PresetConfigTest, WideScreensUseThePhonePositions) {
    PresetConfig preset;
    preset.phonePositions = {{-1, 0}, {1, 0}};
    preset.tabletPositions = {{0, -1}, {0, 1}};
    struct Case {
        float ratio;
        bool phone;
    };
    for (const Case c :
         {Case{2340.0f / 1080.0f, true}, Case{1.5f, true}, Case{1.49f, false}, Case{0.75f, false}}) {
        // Addresses are compared, so the result must be the preset's own list and not an equal
        // copy. The limit of 1.5 itself counts as wide; 1.49 does not.
        EXPECT_EQ(&preset.Positions(c.ratio), c.phone ? &preset.phonePositions : &preset.tabletPositions)
            << c.ratio;
    }
    // The game's own screen (2340 x 1080 in tests) is wide.
    EXPECT_EQ(&preset.Positions(), &preset.phonePositions);
}

TEST_F(PresetConfigTest, UpdateTakesTheMarkersChildrenInOrderAndForgetsTheMarkers) {
    auto* phone = Platform::SceneObject::Create("phone");
    auto* tablet = Platform::SceneObject::Create("tablet");
    const Platform::Vector3 phoneCells[] = {{-2.8f, 0, 0}, {2.8f, 0, 0}, {0, 5.6f, 0}, {0, -5.6f, 0}};
    for (const auto& p : phoneCells) {
        // The cells are placed relative to their marker, and their order of creation is the order
        // expected in the list.
        Platform::SceneObject::Create("cell", phone)->GetTransform().SetLocalPosition(p);
    }
    Platform::SceneObject::Create("cell", tablet)->GetTransform().SetLocalPosition({0, 2.8f, 0});
    Platform::SceneObject::Create("cell", tablet)->GetTransform().SetLocalPosition({0, -2.8f, 0});

    PresetConfig preset;
    // A stale count that the update must replace. The markers hold four and two cells, and the
    // count follows the phone's four.
    preset.count = 99;
    preset.phonePreset = &phone->GetTransform();
    preset.tabletPreset = &tablet->GetTransform();
    preset.Update();
    EXPECT_EQ(preset.Count(), 4);
    ASSERT_EQ(preset.phonePositions.size(), 4u);
    // The third coordinate is dropped, as layouts are flat.
    EXPECT_EQ(preset.phonePositions[2], Platform::Vector2(0, 5.6f));
    ASSERT_EQ(preset.tabletPositions.size(), 2u);
    EXPECT_EQ(preset.tabletPositions[1], Platform::Vector2(0, -2.8f));
    EXPECT_EQ(preset.phonePreset.Get(), nullptr);
    EXPECT_EQ(preset.tabletPreset.Get(), nullptr);

    // Without markers nothing changes.
    preset.Update();
    // The markers were cleared by the first update, so a second one must leave the lists as they
    // are rather than empty them.
    EXPECT_EQ(preset.Count(), 4);
}

} // namespace
