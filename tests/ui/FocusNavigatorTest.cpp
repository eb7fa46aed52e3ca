// The keyboard and gamepad focus on a screen of buttons and a dialog: the order it moves in, that it never
// rests on what is hidden or disabled, where it starts, how it mixes with taps, and the highlight it draws.
//
// The screen's buttons, by their middles in canvas units (the hidden one is at x 300, y 200):
//
//     A (300, 800)     B (700, 800)      C (1100, 800)
//     D (300, 500)       E (750, 500)    Disabled (1100, 500)
//                                                          F (1500, 200)

#include "framework/ui/FocusNavigator.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiManagementSystem.h"
#include "framework/ui/ViewDialog.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneObject.h"
#include "platform/Screenshot.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"
#include "tests/ui/UiFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Tarvo::UI;
using Platform::InputAction;
using Platform::SceneObject;

namespace {

class TestFocusScreen final : public ViewScreen {
public:
    // Gives the navigator the element to start on; while nothing is set, it falls back to the
    // first in reading order.
    [[nodiscard]] SceneObject* FirstFocus() override { return first.Get(); }
    // Tests change this while the screen is displayed, to see whether the focus follows.
    Platform::Ref<SceneObject> first;
};

// Makes opening and closing callable from a test. The button named "Ok" that the tests find in it
// is not added here.
class TestFocusDialog final : public ViewDialog<> {
public:
    std::shared_ptr<DialogHandler<>> Open() { return Show(); }
    void Close() { CloseComplete(); }
};

class Focus : public UiTests::UiFixture {
protected:
    // The base receives the type registration and is constructed before this body runs, because
    // the screen and dialog types must be known before a test creates them.
    Focus()
        : UiFixture([] {
              Platform::TypeRegistry::RegisterComponent<TestFocusScreen>();
              Platform::TypeRegistry::RegisterComponent<TestFocusDialog>();
          }) {
        screen = &Ui().TransitionTo<TestFocusScreen>();
        for (const auto& [name, x, y] :
             std::vector<std::tuple<std::string, float, float>>{{"A", 300, 800},
                                                                {"B", 700, 800},
                                                                {"C", 1100, 800},
                                                                {"D", 300, 500},
                                                                {"E", 750, 500},
                                                                {"Disabled", 1100, 500},
                                                                {"F", 1500, 200},
                                                                {"Hidden", 300, 200}}) {
            auto* object = SceneObject::CreateWith<Platform::RectTransform>(name, &screen->GetSceneObject());
            auto& rect = Platform::RectTransform::Ensure(*object);
            // With both anchors in the parent's lower left corner, the position is measured from
            // there and sizeDelta is the full size. A at (300, 800) covers x 200 to 400 and y 750
            // to 850.
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.anchoredPosition = {x, y};
            rect.sizeDelta = {200, 100};
            object->AddComponent<Platform::Image>();
            auto* button = object->AddComponent<Platform::Button>();
            button->EventClick().Add(
                Platform::Event<>::Handler(this, [this, name = name] { ++clicks[name]; }));
            buttons[name] = button;
        }
        // The two ways of being no target: Disabled is still drawn but cannot be used, Hidden is
        // not active at all. Both are set before the frames run, so a test starts with six
        // targets.
        buttons["Disabled"]->SetInteractable(false);
        buttons["Hidden"]->GetSceneObject().SetActive(false);
        Frames(2);
    }

    FocusNavigator& Navigator() { return *Ui().Focus(); }
    // The key is only queued; the frame delivers it, so its effect can be checked as soon as this
    // returns.
    void Press(Platform::Key key) {
        Platform::Input::QueueKey(key);
        Frames(1);
    }
    std::string Focused() {
        SceneObject* current = Navigator().Current();
        return current != nullptr ? current->Name() : "<none>";
    }
    // Throws on an unknown name, where the index operator would insert a null button.
    SceneObject* Object(const std::string& name) { return &buttons.at(name)->GetSceneObject(); }

    TestFocusScreen* screen = nullptr;
    std::map<std::string, Platform::Button*> buttons;
    std::map<std::string, int> clicks;
};

} // namespace

TEST_F(Focus, TargetsComeInReadingOrderWithoutTheHiddenAndTheDisabledAndTabCyclesThroughThem) {
    std::vector<std::string> order;
    for (const auto& target : Navigator().Targets()) {
        order.push_back(target.object->Name());
    }
    // Rows go from top to bottom and, within a row, from left to right. Screen y runs up, so the
    // row at 800 comes before the one at 500.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    // Tab order wraps at both ends and otherwise runs on from the end of one row to the start of
    // the next, as from C to D.
    EXPECT_EQ(Navigator().Next(Object("F"), InputAction::Next), Object("A"));
    EXPECT_EQ(Navigator().Next(Object("A"), InputAction::Previous), Object("F"));
    EXPECT_EQ(Navigator().Next(Object("C"), InputAction::Next), Object("D"));

    // At (1100, 500) the button now stands between E and F. Targets is called again after the
    // change, before Next is asked, and no frame runs in between.
    buttons["Disabled"]->SetInteractable(true);
    (void)Navigator().Targets();
    EXPECT_EQ(Navigator().Next(Object("E"), InputAction::Next), Object("Disabled"))
        << "enabled, it takes its place";
}

TEST_F(Focus, ArrowsMoveToTheNearestElementInTheirDirection) {
    struct Case {
        const char* from;
        InputAction action;
        const char* to;
    };
    // Nearest is not the plain distance between middles. Up from F, C is about 721 units away and
    // E about 808, yet E is expected, as it lies 300 higher and C 600. Down from C passes over
    // Disabled and down from D over Hidden, although both lie straight below. Left from A has no
    // candidate and stays on A, without the wrapping of Tab.
    const std::vector<Case> cases{
        {"A", InputAction::Right, "B"}, {"B", InputAction::Right, "C"}, {"C", InputAction::Right, "F"},
        {"A", InputAction::Down, "D"},  {"D", InputAction::Right, "E"}, {"E", InputAction::Right, "C"},
        {"C", InputAction::Down, "E"},  {"E", InputAction::Down, "F"},  {"F", InputAction::Up, "E"},
        {"E", InputAction::Up, "B"},    {"A", InputAction::Left, "A"},  {"D", InputAction::Down, "F"},
    };
    (void)Navigator().Targets();
    // Each case names its own starting element, so none depends on where the one before ended.
    for (const Case& c : cases) {
        EXPECT_EQ(Navigator().Next(Object(c.from), c.action), Object(c.to))
            << c.from << " " << static_cast<int>(c.action) << " should reach " << c.to;
    }
}

TEST_F(Focus, TheFirstPressShowsTheFocusWhereTheViewStartsItAndATapHidesItAgain) {
    screen->first = Object("E");
    EXPECT_FALSE(Navigator().IsShown());
    Press(Platform::Key::Enter);
    EXPECT_TRUE(Navigator().IsShown());
    EXPECT_EQ(Focused(), "E");
    EXPECT_EQ(clicks["E"], 0) << "the first press only shows the focus";

    Press(Platform::Key::Right);
    EXPECT_EQ(Focused(), "C");
    // With the focus already shown, the key now acts as a click on the focused button.
    Press(Platform::Key::Space);
    EXPECT_EQ(clicks["C"], 1);

    // A tap elsewhere hides the highlight; the next press shows it again on the same element.
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Down, {5, 5}, 0});
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Up, {5, 5}, 0});
    Frames(1);
    EXPECT_FALSE(Navigator().IsShown());
    // Down from C would reach E. Staying on C shows that this press, too, was used up by showing
    // the focus.
    Press(Platform::Key::Down);
    EXPECT_TRUE(Navigator().IsShown());
    EXPECT_EQ(Focused(), "C");
}

TEST_F(Focus, UntilThePlayerMovesItTheFocusFollowsTheViewsStartAndAfterwardsStaysPut) {
    Press(Platform::Key::Tab);
    EXPECT_EQ(Focused(), "A") << "without a start of the view's, the first in reading order";
    // Tab has only shown the focus so far, not moved it, so a new start of the screen's still
    // draws it along within a frame.
    screen->first = Object("D");
    Frames(1);
    EXPECT_EQ(Focused(), "D");
    // This moves the focus from D to A, directly above. From then on it is the player's choice,
    // and the new start F must not take it away.
    Press(Platform::Key::Up);
    screen->first = Object("F");
    Frames(1);
    EXPECT_EQ(Focused(), "A");
}

TEST_F(Focus, WhenTheFocusedElementGoesAwayTheNearestTakesTheFocus) {
    screen->first = Object("B");
    Press(Platform::Key::Tab);
    // Going to C and back leaves the focus on B, but now as the player's own choice rather than
    // the screen's start.
    Press(Platform::Key::Right);
    Press(Platform::Key::Left);
    ASSERT_EQ(Focused(), "B");
    buttons["B"]->SetInteractable(false);
    Frames(1);
    // Measured between middles, E is about 304 units from B, while A and C are 400 away.
    EXPECT_EQ(Focused(), "E");
    Object("E")->SetActive(false);
    Frames(1);
    // From E, D is 450 units away and C about 461, so D wins narrowly.
    EXPECT_EQ(Focused(), "D");
}

TEST_F(Focus, ADialogTakesTheFocusAndGivesItBackWhenItCloses) {
    screen->first = Object("D");
    Press(Platform::Key::Tab);
    // This move decides what happens after the dialog: the focus returns to the player's E and not
    // to the screen's start D.
    Press(Platform::Key::Right);
    ASSERT_EQ(Focused(), "E");
    auto& dialog = Ui().Create<TestFocusDialog>();
    dialog.Open();
    // Frames for the dialog to finish showing; the same number follows the closing below.
    Frames(30);
    EXPECT_EQ(Focused(), "Ok");
    Press(Platform::Key::Left);
    EXPECT_EQ(Focused(), "Ok") << "the screen under the dialog's shading is out of reach";
    dialog.Close();
    Frames(30);
    EXPECT_EQ(Focused(), "E");
}

TEST_F(Focus, NotMovedByThePlayerBeforeADialogTheFocusGoesWhereTheScreenWantsItAfter) {
    // A board dealt while the dialog was open: the screen's start has changed meanwhile.
    screen->first = Object("A");
    Press(Platform::Key::Tab);
    ASSERT_EQ(Focused(), "A");
    auto& dialog = Ui().Create<TestFocusDialog>();
    dialog.Open();
    Frames(30);
    ASSERT_EQ(Focused(), "Ok");
    // Changed while the dialog still holds the focus. As the player never moved it on the screen,
    // the remembered A gives way to F.
    screen->first = Object("F");
    dialog.Close();
    Frames(30);
    EXPECT_EQ(Focused(), "F");
}

TEST_F(Focus, TheHighlightFramesTheFocusedElementInBrightAndDark) {
    Press(Platform::Key::Tab);
    ASSERT_EQ(Focused(), "A");
    // Takes A's rectangle from the navigator's target, which gives it in screen pixels, while the
    // buttons were placed in canvas units.
    Platform::Rect rect{};
    for (const auto& target : Navigator().Targets()) {
        if (target.object == Object("A")) {
            rect = target.screen;
        }
    }
    auto pixel = [](SDL_Surface* surface, float x, float y) {
        // Screen y runs up, the picture's rows down.
        const int row = surface->h - 1 - static_cast<int>(y);
        const auto* p =
            static_cast<const Uint8*>(surface->pixels) + row * surface->pitch + 4 * static_cast<int>(x);
        // Red, green and blue of the four bytes of a pixel; alpha is left out of the comparison.
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // 1080 pixels high: 5-pixel lines from 10 pixels outside the element, the bright frame 10 pixels wide.
    const float brightX = rect.XMin() - 2;
    // The dark line covers 10 to 5 pixels outside the element and the bright frame starts at 5, so
    // 8 outside is dark and 2 outside is bright.
    const float darkX = rect.XMin() - 8;
    // At half the element's height the samples cross the left side of the frame, away from its
    // corners.
    const float y = rect.Center().y;
    {
        Platform::SurfacePtr shot = Platform::Screenshot::Render();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(pixel(shot.get(), brightX, y), (std::array<int, 3>{0xff, 0xd8, 0x3d}));
        EXPECT_EQ(pixel(shot.get(), darkX, y), (std::array<int, 3>{0x1b, 0x14, 0x46}));
    }
    // The same spot must lose the bright colour once the focus is hidden, which proves that the
    // highlight drew it and not the screen beneath.
    Navigator().SetShown(false);
    Frames(1);
    Platform::SurfacePtr shot = Platform::Screenshot::Render();
    EXPECT_NE(pixel(shot.get(), brightX, y), (std::array<int, 3>{0xff, 0xd8, 0x3d}));
}
