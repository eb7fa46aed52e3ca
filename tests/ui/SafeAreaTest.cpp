// Rectangles that follow the screen's safe area, and the processor that watches it.

#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/ui/ProcessorSafeArea.h"
#include "framework/ui/SafeAreaRect.h"
#include "platform/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Platform;
using Tarvo::Service;
using Tarvo::UI::SafeAreaRect;
using Tarvo::UI::Implementation::ProcessorSafeArea;
using Direction = SafeAreaRect::Direction;

namespace {

// Boots a whole application on a simulated phone and gives each test a root canvas, `screen`, as
// the parent for its rectangles. The tests then change the device's screen or safe area, run a
// frame so that the processor can notice, and compare anchors, which are shares of the parent from
// 0 to 1.
class SafeArea : public testing::Test {
protected:
    SafeArea() : app(Phone()) {
        // The hook goes in before Boot, because hooking a startup stage that has already passed
        // would leave the loop unstarted and the processor without frames.
        app.AddStartupHook(StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
        app.Boot("Main");
        screen = SceneObject::CreateWith<RectTransform>("screen");
        screen->AddComponent<Canvas>();
    }

    // The area is x, y, width, height with y counted from the bottom, so 102 pixels are lost below
    // and 2340 - (102 + 2148) = 90 above.
    static Options Phone() {
        auto options = TestSupport::HeadlessOptions({});
        options.screenWidth = 1080;
        options.screenHeight = 2340;
        options.safeArea = std::array<float, 4>{0, 102, 1080, 2148};
        return options;
    }

    // The object's active state is set before the component is added, so with `active` false the
    // rectangle stays unsubscribed until a test activates it. An active one subscribes while it is
    // being added, before `direction` is assigned, which is why tests run a frame before they read
    // its anchors.
    SafeAreaRect* MakeRect(const std::string& name, Direction direction, bool active = true) {
        auto* object = SceneObject::CreateWith<RectTransform>(name, screen);
        object->SetActive(active);
        auto* rect = object->AddComponent<SafeAreaRect>();
        rect->direction = direction;
        return rect;
    }

    static RectTransform& RectOf(SafeAreaRect* rect) { return RectTransform::Ensure(rect->GetSceneObject()); }

    // Changes the area alone: the current screen size is passed back unchanged.
    void SetSafeArea(float x, float y, float w, float h) {
        Device::SetScreen(Device::ScreenWidth(), Device::ScreenHeight(), {x, y, w, h});
    }

    Application app;
    SceneObject* screen = nullptr;
};

TEST_F(SafeArea, PhoneWithNotchAndGestureBar) {
    SafeAreaRect* both = MakeRect("both", Direction::Top | Direction::Bottom);
    SafeAreaRect* none = MakeRect("none", Direction::None);
    // An odd anchor is planted to show that a rectangle with no direction is still written to, and
    // stretched over its parent.
    RectOf(none).anchorMin = {0.3f, 0.3f};
    app.RunFrame(1.0 / 60);

    EXPECT_EQ(RectOf(both).AnchorMin(), Vector2(0, 102.0f / 2340));
    EXPECT_EQ(RectOf(both).AnchorMax(), Vector2(1, 2250.0f / 2340));
    EXPECT_EQ(RectOf(none).AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(RectOf(none).AnchorMax(), Vector2(1, 1));

    // Landscape-like side insets follow only the edges asked for.
    SetSafeArea(30, 102, 1020, 2148);
    SafeAreaRect* sides = MakeRect("sides", Direction::Left | Direction::Right | Direction::Top);
    app.RunFrame(1.0 / 60);
    // The area starts at 30 and is 1020 wide, so its right edge is at 1050. Bottom was not asked
    // for, so the lower anchor stays 0 in spite of the 102 pixel inset.
    EXPECT_EQ(RectOf(sides).AnchorMin(), Vector2(30.0f / 1080, 0));
    EXPECT_EQ(RectOf(sides).AnchorMax(), Vector2(1050.0f / 1080, 2250.0f / 2340));
    EXPECT_EQ(RectOf(both).AnchorMin(), Vector2(0, 102.0f / 2340))
        << "left and right stay at the parent's edges";
}

TEST_F(SafeArea, ATurnedScreenReanchorsEvenWhereTheAreaKeepsItsPixels) {
    SafeAreaRect* all =
        MakeRect("all", Direction::Left | Direction::Right | Direction::Top | Direction::Bottom);
    app.RunFrame(1.0 / 60);
    // Held landscape: the gesture bar (102 px at the bottom) goes to the right, the top inset to the left.
    Device::Resize(2340, 1080);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(RectOf(all).AnchorMin(), Vector2(90.0f / 2340, 0));
    EXPECT_EQ(RectOf(all).AnchorMax(), Vector2(2238.0f / 2340, 1));

    // A window made wider with an unchanged safe area in pixels: its shares change all the same.
    Device::SetScreen(2340, 1080, {0, 0, 2340, 1080});
    // This frame lets the full-screen area be taken in first, so that in the next step only the
    // screen width differs, and the right anchor falls from 1 to 2340 / 2400 = 0.975.
    app.RunFrame(1.0 / 60);
    Device::SetScreen(2400, 1080, {0, 0, 2340, 1080});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(RectOf(all).AnchorMax(), Vector2(2340.0f / 2400, 1));
}

TEST_F(SafeArea, OffsetsStayAndTheRectangleIsLaidOutInItsParent) {
    SafeAreaRect* rect = MakeRect("bar", Direction::Bottom);
    RectOf(rect).SetOffsetMin({10, 20});
    RectOf(rect).SetOffsetMax({-10, -20});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(RectOf(rect).OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(RectOf(rect).OffsetMax(), Vector2(-10, -20));
    // The canvas is the screen (1080 x 2340 units): the bottom edge sits 102 + 20 above the screen's.
    const Rect r = RectOf(rect).GetRect();
    // The anchors span 2340 - 102 = 2238 units, and the offsets take 20 more at each end, which
    // leaves 2198.
    EXPECT_FLOAT_EQ(r.height, 2340 - 102 - 40);
    EXPECT_FLOAT_EQ(r.width, 1080 - 20);
}

TEST_F(SafeArea, RectangleActivatedLaterIsSyncedOnSubscription) {
    MakeRect("first", Direction::Top);
    // The area has to be known before the late rectangle subscribes, otherwise there would be
    // nothing to sync it with at that moment.
    app.RunFrames(2);
    SafeAreaRect* late = MakeRect("late", Direction::Bottom, false);
    EXPECT_EQ(RectOf(late).AnchorMin(), Vector2(0.5f, 0.5f));
    late->GetSceneObject().SetActive(true);
    EXPECT_EQ(RectOf(late).AnchorMin(), Vector2(0, 102.0f / 2340)) << "before any further frame";
}

// The subscriber list keeps duplicates: adding the component subscribed it once, the explicit call
// adds a second entry, and each Unsubscribe removes one.
TEST_F(SafeArea, DoubleSubscriptionNeedsTwoUnsubscriptions) {
    SafeAreaRect* rect = MakeRect("rect", Direction::Top);
    auto& processor = Service<ProcessorSafeArea>::Instance();
    EXPECT_EQ(processor.Count(), 1u);
    processor.Subscribe(rect);
    EXPECT_EQ(processor.Count(), 2u);
    processor.Unsubscribe(rect);
    EXPECT_EQ(processor.Count(), 1u);
    processor.Unsubscribe(rect);
    EXPECT_EQ(processor.Count(), 0u);
    processor.Unsubscribe(rect); // nothing left: nothing happens
    EXPECT_EQ(processor.Count(), 0u);

    // Gone from the list: a change of the safe area no longer reaches it.
    app.RunFrame(1.0 / 60);
    // A marker no sync would produce: were the rectangle still listed, the new area's top would
    // move the anchor to 2000 / 2340.
    RectOf(rect).anchorMax = {0.5f, 0.5f};
    SetSafeArea(0, 0, 1080, 2000);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(RectOf(rect).AnchorMax(), Vector2(0.5f, 0.5f));
}

// Anchors are written when the area changes, not on each frame, so an outside edit survives until
// the next change and is then overwritten.
TEST_F(SafeArea, UnchangedSafeAreaTouchesNothingAndAChangeResyncs) {
    SafeAreaRect* rect = MakeRect("rect", Direction::Top | Direction::Bottom);
    app.RunFrame(1.0 / 60);
    RectOf(rect).anchorMin = {0.25f, 0.25f}; // someone else moved it
    app.RunFrames(3);
    EXPECT_EQ(RectOf(rect).AnchorMin(), Vector2(0.25f, 0.25f));

    SetSafeArea(0, 0, 1080, 2340 - 80);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(RectOf(rect).AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(RectOf(rect).AnchorMax(), Vector2(1, 2260.0f / 2340));
}

TEST_F(SafeArea, InvalidSafeAreaSuspendsUpdatesUntilAValidOne) {
    SafeAreaRect* rect = MakeRect("rect", Direction::Bottom);
    app.RunFrame(1.0 / 60);
    auto& processor = Service<ProcessorSafeArea>::Instance();
    ASSERT_TRUE(processor.Ready());

    // The NaN is in x, which a bottom-only rectangle does not use. The area is rejected as a
    // whole, so the valid y of 50 is not applied either.
    SetSafeArea(std::numeric_limits<float>::quiet_NaN(), 50, 1080, 2000);
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(processor.Ready());
    EXPECT_EQ(RectOf(rect).AnchorMin(), Vector2(0, 102.0f / 2340)) << "anchors kept";
    SafeAreaRect* late = MakeRect("late", Direction::Bottom);
    EXPECT_EQ(RectOf(late).AnchorMin(), Vector2(0.5f, 0.5f)) << "nothing known to sync with";

    SetSafeArea(0, std::numeric_limits<float>::infinity(), 1080, 2000);
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(processor.Ready());

    // One valid area restores readiness and reaches both rectangles, including the one that
    // subscribed while no area was known.
    SetSafeArea(0, 60, 1080, 2000);
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(processor.Ready());
    EXPECT_EQ(RectOf(rect).AnchorMin(), Vector2(0, 60.0f / 2340));
    EXPECT_EQ(RectOf(late).AnchorMin(), Vector2(0, 60.0f / 2340));
}

TEST_F(SafeArea, ResetStretchesAndReportsARootCanvas) {
    TestSupport::ConsoleCapture console;
    SafeAreaRect* rect = MakeRect("rect", Direction::Top);
    // With the anchors stretched, a leftover size delta would show up as non-zero offsets, so the
    // zero offsets below prove that Reset clears it too.
    RectOf(rect).sizeDelta = {300, 300};
    rect->Reset();
    EXPECT_EQ(RectOf(rect).AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(RectOf(rect).AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(RectOf(rect).OffsetMin(), Vector2(0, 0));
    EXPECT_EQ(RectOf(rect).OffsetMax(), Vector2(0, 0));
    EXPECT_FALSE(console.Contains("SafeAreaRect dont work with Root Canvas"));

    // Here the component sits on the canvas object itself, which has no parent rectangle to be
    // anchored in, and Reset reports that as an error.
    auto* onRoot = screen->AddComponent<SafeAreaRect>();
    onRoot->Reset();
    EXPECT_TRUE(console.Contains(LogLevel::Error, "SafeAreaRect dont work with Root Canvas"));
}

} // namespace
