// Pointer input goes to the topmost UI target by canvas order, and to world click areas only when no UI
// graphic takes it.

#include "platform/Camera.h"
#include "platform/ClickArea2D.h"
#include "platform/Input.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Platform;

namespace {

// Sits on the same object as a click area and counts the clicks delivered there, so a count that
// stays at zero shows that the pointer was routed elsewhere.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

class PointerRouting : public testing::Test {
protected:
    // The application is built before the body runs, because the camera object needs a running
    // scene. An orthographic size of 5 shows 10 units over 800 pixels, so one world unit is 80
    // pixels; the pixel positions in the tests rest on this.
    PointerRouting() : app(SmallScreen()) {
        auto* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->AddComponent<Camera>()->orthographicSize = 5;
    }

    // Static because it is called while the fixture's own members are still being initialised.
    static Platform::Options SmallScreen() {
        auto options = TestSupport::HeadlessOptions({});
        options.screenWidth = 400;
        options.screenHeight = 800;
        return options;
    }

    // A world object with a 2x2 click area at the origin (the screen's centre).
    ClickCounter* WorldTarget() {
        auto* object = SceneObject::Create("world");
        // At 80 pixels a unit and centred on (200, 400), the area covers x 120 to 280 and y 320 to
        // 480.
        object->AddComponent<ClickArea2D>()->size = {2, 2};
        return object->AddComponent<ClickCounter>();
    }

    // Leaving out the raycaster gives a canvas that pointer input passes by. With a parent the
    // canvas is nested, so it goes away when the parent is destroyed.
    SceneObject* MakeCanvas(const std::string& name, int order, bool raycaster = true,
                            SceneObject* parent = nullptr) {
        auto* object = SceneObject::CreateWith<RectTransform>(name, parent);
        object->AddComponent<Canvas>()->sortingOrder = order;
        if (raycaster) {
            object->AddComponent<GraphicRaycaster>();
        }
        return object;
    }

    // A 100x100 button centred at the given screen position of a 400x800 overlay canvas.
    Button* MakeButton(SceneObject* canvas, Vector2 center, int* clicks) {
        auto* object = SceneObject::CreateWith<RectTransform>("button", canvas);
        auto& rect = RectTransform::Ensure(*object);
        // Both anchors sit in the canvas's bottom-left corner, so the anchored position reads
        // directly as screen pixels. A centre of (200, 400) gives x 150 to 250 and y 350 to 450.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = center;
        rect.sizeDelta = {100, 100};
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        // The handler keeps the pointer, so the counter must outlive every click sent to the
        // button.
        button->EventClick().Add(Event<>::Handler(clicks, [clicks] { ++*clicks; }));
        return button;
    }

    // A full-screen image, as a panel or an input block.
    Image* MakePanel(SceneObject* canvas) {
        auto* object = SceneObject::CreateWith<RectTransform>("panel", canvas);
        RectTransform::Ensure(*object).Stretch();
        auto* image = object->AddComponent<Image>();
        // A fully transparent colour does not stop the image from taking pointer input. That
        // differs from a canvas group with alpha 0, which takes its content out of reach.
        image->color = Color::Clear();
        return image;
    }

    // Press and release are queued together and handled within one frame. Changes made just before
    // a tap therefore have to count in that same frame.
    void Tap(Vector2 position) {
        Input::QueuePointer({PointerEvent::Type::Down, position, 0});
        Input::QueuePointer({PointerEvent::Type::Up, position, 0});
        app.RunFrame(1.0 / 60);
    }

    Application app;
};

// The counters add up over three taps. The second, at x 270, is 20 pixels past the button's right
// edge at 250 and 10 pixels inside the world area's edge at 280.
TEST_F(PointerRouting, ButtonOverWorldObjectTakesTheClickAlone) {
    ClickCounter* world = WorldTarget();
    int clicks = 0;
    MakeButton(MakeCanvas("ui", 0), {200, 400}, &clicks);
    app.RunFrame(1.0 / 60);

    Tap({200, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->clicks, 0);

    // Beside the button, but still on the world object (its area is 2x2 units = 160 pixels).
    Tap({270, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->clicks, 1);

    // Neither.
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->clicks, 1);
}

TEST_F(PointerRouting, CanvasGroupThatBlocksNothingLetsClicksThrough) {
    ClickCounter* world = WorldTarget();
    int clicks = 0;
    MakeButton(MakeCanvas("screen", 0), {200, 400}, &clicks);
    // Order 10 puts the dialog above the screen canvas at 0, so its panel is hit first.
    SceneObject* top = MakeCanvas("dialog", 10);
    MakePanel(top);
    auto* group = top->AddComponent<CanvasGroup>();
    app.RunFrame(1.0 / 60);

    // A blocking panel swallows the click: neither the button under it nor the world hears it.
    Tap({200, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->clicks, 0);

    // The group sits on the dialog's root and governs the panel below it. The flag is a plain
    // field, and the very next tap must already follow it.
    group->blocksRaycasts = false;
    Tap({200, 400});
    EXPECT_EQ(clicks, 1);
    Tap({270, 400});
    // One click after two taps also proves that the tap before this one was taken by the button
    // and did not reach the world as well.
    EXPECT_EQ(world->clicks, 1);
}

TEST_F(PointerRouting, NonInteractableButtonIgnoresClicksAndStillCoversTheWorld) {
    ClickCounter* world = WorldTarget();
    int clicks = 0;
    SceneObject* canvas = MakeCanvas("ui", 0);
    Button* button = MakeButton(canvas, {200, 400}, &clicks);
    // The button's image remains a raycast target, which is why the world object behind it hears
    // nothing either.
    button->SetInteractable(false);
    app.RunFrame(1.0 / 60);
    Tap({200, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->clicks, 0);

    // A canvas group that is not interactable turns its buttons off too.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The button's own flag is true again here, so what turns it off is the group alone;
    // IsInteractable has to combine both.
    group->interactable = false;
    Tap({200, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());

    group->interactable = true;
    Tap({200, 400});
    // A total of one shows that the two refused taps were dropped and not delivered late.
    EXPECT_EQ(clicks, 1);
}

// The higher order is created first and wins, then the later canvas is raised above it and wins.
// Creation order alone could not explain both results.
TEST_F(PointerRouting, HigherSortingOrderWinsWhateverTheCreationOrder) {
    int topClicks = 0;
    int bottomClicks = 0;
    MakeButton(MakeCanvas("top", 5), {200, 400}, &topClicks);
    SceneObject* bottom = MakeCanvas("bottom", 1);
    MakeButton(bottom, {200, 400}, &bottomClicks);
    app.RunFrame(1.0 / 60);
    Tap({200, 400});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);

    // 9 now beats 5, and the next tap must use the new order without an extra frame in between.
    bottom->GetComponent<Canvas>()->SetSortingOrder(9);
    Tap({200, 400});
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(PointerRouting, CanvasWithoutRaycasterOrDisabledIsNotHit) {
    ClickCounter* world = WorldTarget();
    int clicks = 0;
    SceneObject* canvas = MakeCanvas("ui", 0, false);
    MakeButton(canvas, {200, 400}, &clicks);
    app.RunFrame(1.0 / 60);
    Tap({200, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->clicks, 1);

    // With the raycaster in place, the disabled canvas is the one remaining reason for the tap to
    // pass through to the world.
    canvas->AddComponent<GraphicRaycaster>();
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Tap({200, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->clicks, 2);
}

TEST_F(PointerRouting, PressAndReleaseMustBeOnTheSameTarget) {
    int clicks = 0;
    Button* button = MakeButton(MakeCanvas("ui", 0), {200, 400}, &clicks);
    app.RunFrame(1.0 / 60);
    // Press and release go into separate frames, because Tap handles both in one and the pressed
    // state could not be seen between them.
    Input::QueuePointer({PointerEvent::Type::Down, {200, 400}, 0});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    Input::QueuePointer({PointerEvent::Type::Up, {20, 20}, 0});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    // Releasing elsewhere must also end the pressed state, or the button would stay down after a
    // drag off it.
    EXPECT_NE(button->CurrentState(), Selectable::State::Pressed);
}

TEST_F(PointerRouting, TopmostWorldAreaBySortingThenDepth) {
    // Each object lies under the screen's centre, so one tap covers both and only sprite order and
    // z can decide.
    auto make = [](const std::string& name, int order, float z) {
        auto* object = SceneObject::Create(name);
        object->GetTransform().localPosition = {0, 0, z};
        object->AddComponent<SpriteRenderer>()->sortingOrder = order;
        object->AddComponent<ClickArea2D>();
        return object->AddComponent<ClickCounter>();
    };
    ClickCounter* high = make("high", 3, 0);
    // Order 3 beats order 1 although this object is nearer at z -5. Once both have order 1, the
    // depth breaks the tie.
    ClickCounter* low = make("low", 1, -5);
    app.RunFrame(1.0 / 60);
    Tap({200, 400});
    EXPECT_EQ(high->clicks, 1);
    EXPECT_EQ(low->clicks, 0);
    high->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    Tap({200, 400});
    EXPECT_EQ(low->clicks, 1); // same order: nearer the camera
}

TEST_F(PointerRouting, ScreenPointOfAnObjectHitsIt) {
    ClickCounter* world = WorldTarget();
    // One unit right and two down at 80 pixels a unit moves the centre from (200, 400) to (280,
    // 240), well clear of the button at (300, 700).
    world->GetTransform().localPosition = {1, -2, 0};
    int clicks = 0;
    Button* button = MakeButton(MakeCanvas("ui", 0), {300, 700}, &clicks);
    app.RunFrame(1.0 / 60);
    Vector2 point;
    ASSERT_TRUE(EventSystem::ScreenPointOf(button->GetSceneObject(), point));
    EXPECT_EQ(point, Vector2(300, 700));
    // No frame is run after this call, so the click must have been delivered when it returns.
    EventSystem::Click(point);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(EventSystem::ScreenPointOf(world->GetSceneObject(), point));
    EXPECT_EQ(point, Vector2(200 + 80, 400 - 160));
    EventSystem::Click(point);
    EXPECT_EQ(world->clicks, 1);
    world->GetSceneObject().SetActive(false);
    EXPECT_FALSE(EventSystem::ScreenPointOf(world->GetSceneObject(), point));
}

TEST_F(PointerRouting, FlippedEdgeOnAreaCannotBeClicked) {
    ClickCounter* world = WorldTarget();
    // A quarter turn about the y axis points the area's width along the view, leaving it no width
    // on the screen to hit.
    world->GetTransform().localEulerAngles = {0, 90, 0};
    app.RunFrame(1.0 / 60);
    Tap({200, 400});
    EXPECT_EQ(world->clicks, 0);
    world->GetTransform().localEulerAngles = {0, 0, 0};
    Tap({200, 400});
    EXPECT_EQ(world->clicks, 1);
}

} // namespace

// What keyboard and gamepad focus may rest on: exactly what a tap at its middle reaches now.
TEST_F(PointerRouting, ClickTargetsAreWhatATapReachesNow) {
    struct Case {
        const char* what;
        // Runs on a freshly built button and its canvas before the frame that lays them out.
        std::function<void(Button&, SceneObject& canvas)> change;
        bool reachable;
    };
    const std::vector<Case> cases{
        {"shown and interactable", [](Button&, SceneObject&) {}, true},
        {"not interactable", [](Button& b, SceneObject&) { b.SetInteractable(false); }, false},
        {"hidden", [](Button& b, SceneObject&) { b.GetSceneObject().SetActive(false); }, false},
        {"faded out", [](Button&, SceneObject& c) { c.AddComponent<CanvasGroup>()->alpha = 0; }, false},
        {"off the screen",
         [](Button& b, SceneObject&) {
             // The button then spans x -130 to -30, wholly left of the screen.
             RectTransform::Ensure(b.GetSceneObject()).anchoredPosition = {-80, 400};
         },
         false},
        {"under a dialog's panel",
         [this](Button&, SceneObject& c) { MakePanel(MakeCanvas("dialog", 10, true, &c)); }, false},
        {"under a panel that blocks nothing",
         [this](Button&, SceneObject& c) {
             // Nested in the case's own canvas, so destroying that canvas at the end of the case
             // removes the dialog too.
             SceneObject* dialog = MakeCanvas("dialog", 10, true, &c);
             MakePanel(dialog);
             dialog->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        SceneObject* canvas = MakeCanvas("ui", 0);
        Button* button = MakeButton(canvas, {200, 400}, &clicks);
        c.change(*button, *canvas);
        app.RunFrame(1.0 / 60);
        const auto& targets = EventSystem::ClickTargets();
        auto found = std::find_if(targets.begin(), targets.end(), [&](const EventSystem::ClickTarget& t) {
            return t.object == &button->GetSceneObject();
        });
        // Stops the test on a mismatch, which also keeps the code below from reading through an
        // end iterator.
        ASSERT_EQ(found != targets.end(), c.reachable);
        if (c.reachable) {
            EXPECT_EQ(found->screen, Rect::MinMax(150, 350, 250, 450));
            EXPECT_TRUE(EventSystem::Activate(button->GetSceneObject()));
            EXPECT_EQ(clicks, 1);
        }
        // The next case builds a button in the same place, so this canvas has to be gone first;
        // the frame lets the removal take effect.
        Object::Destroy(canvas);
        app.RunFrame(1.0 / 60);
    }
}

TEST_F(PointerRouting, AWorldClickAreaIsATargetWithItsRectangleOnTheScreenUnlessUiCoversIt) {
    ClickCounter* world = WorldTarget();
    app.RunFrame(1.0 / 60);
    ASSERT_EQ(EventSystem::ClickTargets().size(), 1u);
    // 2x2 units at the centre of a 400x800 screen that shows 10 units of height.
    EXPECT_EQ(EventSystem::ClickTargets()[0].screen, Rect::MinMax(120, 320, 280, 480));
    EXPECT_TRUE(EventSystem::Activate(world->GetSceneObject()));
    EXPECT_EQ(world->clicks, 1);

    // The covering panel hides the world area but handles no clicks itself, so the list ends up
    // empty instead of naming the panel.
    MakePanel(MakeCanvas("cover", 0));
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(EventSystem::ClickTargets().empty());
}

TEST_F(PointerRouting, ActivatingWhatTakesNoClickDoesNothing) {
    int clicks = 0;
    Button* button = MakeButton(MakeCanvas("ui", 0), {200, 400}, &clicks);
    button->SetInteractable(false);
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(EventSystem::Activate(button->GetSceneObject()));
    // Interactable again, so the second refusal can come only from the object being inactive. No
    // frame runs in between: Activate must judge the state as it is at the call.
    button->SetInteractable(true);
    button->GetSceneObject().SetActive(false);
    EXPECT_FALSE(EventSystem::Activate(button->GetSceneObject()));
    EXPECT_EQ(clicks, 0);
}
