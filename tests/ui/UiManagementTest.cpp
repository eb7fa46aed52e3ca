/*
 * Drives the UI management system through screen transitions, dialogs, shading, layers and view
 * animators on a headless application, stepping frames by hand so that timing can be checked
 * exactly. Test screens write their lifecycle hooks into a list owned by the running test, and
 * test dialogs open up the protected show and close calls, so a test can compare the order of
 * events with the views' states and draw orders. Opening a dialog returns a handler, which carries
 * the outcome (completed, canceled or faulted) and can be awaited by a routine. Instant views
 * finish within the call, while fading ones need frames: first their ready moment, then completion
 * a frame later. The animator tests at the end play a state machine on a bare object without the
 * management system.
 */
#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/ui/FadeViewAnimator.h"
#include "framework/ui/StateMachineViewAnimator.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiManagementSystem.h"
#include "framework/ui/ViewDialog.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/Screenshot.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"
#include "tests/ui/UiFixture.h"
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tarvo::UI;
using Platform::Routine;

namespace {

// Points to the running test's list and is null between tests, when Note drops its lines.
std::vector<std::string>* g_hooks = nullptr;

void Note(const std::string& line) {
    if (g_hooks != nullptr) {
        g_hooks->push_back(line);
    }
}

// The tag is a pointer template argument, so it must name an array with static storage, as A and B
// below do; a string literal would not compile.
template <const char* Tag> class NotingScreen : public ViewScreen {
protected:
    void OnDisplayed() override { Note(std::string(Tag) + ".OnDisplayed"); }
    void OnHide() override { Note(std::string(Tag) + ".OnHide"); }
    void OnSuspend() override { Note(std::string(Tag) + ".OnSuspend"); }
    void OnResume() override { Note(std::string(Tag) + ".OnResume"); }
};

constexpr char A[] = "A";
constexpr char B[] = "B";
// The instant and the fading variant of a screen share a tag and so write the same hook lines.
// They stay separate classes because a view is resolved by its type, and each type has its own
// template.
class TestScreenA final : public NotingScreen<A> {};
class TestScreenB final : public NotingScreen<B> {};
class TestInstantScreenA final : public NotingScreen<A> {};
class TestInstantScreenB final : public NotingScreen<B> {};

// Show and CloseComplete are not public in the base, so Open and Accept pass them on to the tests.
class TestDialog final : public ViewDialog<> {
public:
    std::shared_ptr<DialogHandler<>> Open() { return Show(); }
    void Accept() { CloseComplete(); }
    void Initialize() override {
        ++built;
        ViewDialog<>::Initialize();
    }
    // The count runs on across tests in one process, so a test that reads it has to zero it first.
    static inline int built = 0; // instances built and initialised
};

class TestTypedDialog final : public ViewDialog<bool> {
public:
    std::shared_ptr<DialogHandler<bool>> Open() {
        // Set before showing, so that a dialog canceled without an answer reports false instead of
        // a result left from its last use.
        SetResult(false);
        return Show();
    }
    void Accept(bool result) {
        // The result must be in place before the close, because closing raises the typed
        // completion event with it.
        SetResult(result);
        CloseComplete();
    }
};

// Counts the activation code that runs under a view (awake and enable of the view and of a child).
struct Activations {
    int awake = 0;
    int enabled = 0;
};
// Shared by the dialogs and the child component, and cleared by ExpectNoActivationBeforeShown
// before each measurement.
Activations g_activations;

// Sits on a child in the templates, to show whether activation reaches below the view's own
// object.
class Counting final : public Platform::Component {
public:
    void Awake() override { ++g_activations.awake; }
    void OnEnable() override { ++g_activations.enabled; }
};

// Both overrides count first and then call the base, whose own activation work the view still
// needs.
class CountingDialog : public ViewDialog<> {
public:
    std::shared_ptr<DialogHandler<>> Open() { return Show(); }
    void Awake() override {
        ++g_activations.awake;
        ViewDialog<>::Awake();
    }
    void OnEnable() override {
        ++g_activations.enabled;
        ViewDialog<>::OnEnable();
    }
};
// Templates whose root says "active": true, and says nothing (which means active).
class ActiveDialog final : public CountingDialog {};
class DefaultActiveDialog final : public CountingDialog {};

// Derives straight from the common view base, so it is neither screen, dialog nor shading and no
// resolver fits it.
class NotAView final : public Implementation::ViewComponent {};

// A view whose defaults can be applied from a test.
class ResettableView final : public ViewScreen {
public:
    using ViewScreen::Reset;
};

class UiTest : public UiTests::UiFixture {
protected:
    UiTest()
        : UiFixture([] {
              using Platform::TypeRegistry;
              TypeRegistry::RegisterComponent<TestScreenA>();
              TypeRegistry::RegisterComponent<TestScreenB>();
              TypeRegistry::RegisterComponent<TestInstantScreenA>();
              TypeRegistry::RegisterComponent<TestInstantScreenB>();
              TypeRegistry::RegisterComponent<TestDialog>();
              TypeRegistry::RegisterComponent<TestTypedDialog>();
              TypeRegistry::RegisterComponent<Counting>();
              TypeRegistry::RegisterComponent<ActiveDialog>();
              TypeRegistry::RegisterComponent<DefaultActiveDialog>();
          }) {
        // The member list exists only once the base constructor is done, so hooks raised during
        // start-up are not recorded.
        g_hooks = &hooks;
    }
    // Runs before `hooks` is destroyed and before the base shuts the application down, so a hook
    // raised during shutdown cannot write into a dead list.
    ~UiTest() override { g_hooks = nullptr; }

    // Gives routines an owner outside the view under test, so deactivating that view does not stop
    // the routine that waits for it. It relies on fixed positions: the second component of the
    // first root in the persistent scene, which exists once the loop has started.
    static Platform::Component& Host() {
        return *Platform::SceneManager::PersistentScene().Root(0)->Components()[1];
    }

    std::vector<std::string> hooks;
};

TEST_F(UiTest, FirstTransitionShowsTheScreenDirectly) {
    auto& screen = Ui().TransitionTo<TestInstantScreenA>();
    EXPECT_EQ(screen.State(), ViewState::Displayed);
    EXPECT_TRUE(screen.IsDisplayed());
    // History records screens that were left, and the first transition leaves none.
    EXPECT_TRUE(Ui().ScreensHistory().empty());
    ASSERT_EQ(Ui().ScreenLayer().Count(), 1);
    EXPECT_EQ(screen.Order(), 0);
    EXPECT_EQ(screen.GetSceneObject().Name(), "TestInstantScreenA");
    EXPECT_TRUE(Ui().IsActive<TestInstantScreenA>());
    EXPECT_FALSE(Ui().IsActive<TestInstantScreenB>()) << "a class without a resolver is never active";
}

TEST_F(UiTest, ALongSessionKeepsTheLatestScreensAndNoMoreSubscriptions) {
    auto& a = Ui().TransitionTo<TestInstantScreenA>();
    auto& b = Ui().TransitionTo<TestInstantScreenB>(Tarvo::UI::Transition::Simultaneously);
    // Counted once both screens have been shown, so the later comparison sees only what repeated
    // transitions add.
    const std::size_t handlersOfA = a.EventDestroy.Count();
    const std::size_t handlersOfB = b.EventDestroy.Count();
    // With the switch to B above, the loop makes MaxScreensHistory + 5 departures in total, five
    // more than the history may keep, so the oldest entries have to be dropped.
    const std::size_t transitions = UiManagementSystem::MaxScreensHistory + 5;
    for (std::size_t i = 1; i < transitions; ++i) {
        // B is active when the loop starts, so odd steps go to A and each step is a real change of
        // screen.
        if (i % 2 == 1) {
            Ui().TransitionTo<TestInstantScreenA>(Tarvo::UI::Transition::Simultaneously);
        } else {
            Ui().TransitionTo<TestInstantScreenB>(Tarvo::UI::Transition::Simultaneously);
        }
    }
    const auto& history = Ui().ScreensHistory();
    ASSERT_EQ(history.size(), UiManagementSystem::MaxScreensHistory);
    // The screens alternate: the latest entry is the one left last, the one before it the active one.
    ViewScreen* active = Ui().ActiveScreen();
    ViewScreen* left = active == &a ? static_cast<ViewScreen*>(&b) : static_cast<ViewScreen*>(&a);
    EXPECT_EQ(history.back().Get(), left);
    EXPECT_EQ(history[history.size() - 2].Get(), active);
    EXPECT_LE(a.EventDestroy.Count(), handlersOfA + 1) << "each transition left the screen another handler";
    EXPECT_LE(b.EventDestroy.Count(), handlersOfB + 1);
}

TEST_F(UiTest, SequenceAndSimultaneouslyWithTheNoAnimationAnimator) {
    auto& a = Ui().TransitionTo<TestInstantScreenA>();
    hooks.clear();
    auto& b = Ui().TransitionTo<TestInstantScreenB>(Transition::Sequence);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.OnHide", "B.OnDisplayed"}))
        << "the whole switch in one call";
    EXPECT_FALSE(a.GetSceneObject().ActiveSelf());
    // The hidden screen keeps its place in the layer: A holds 0 and the newcomer goes one step of
    // 10 above it.
    EXPECT_EQ(b.Order(), 10);
    EXPECT_EQ(Ui().ScreensHistory().size(), 1u);

    hooks.clear();
    Ui().TransitionTo<TestInstantScreenA>(Transition::Simultaneously);
    EXPECT_EQ(hooks, (std::vector<std::string>{"B.OnHide", "A.OnDisplayed"}));
    // Going back moves the existing instance to the top and renumbers the rest, so A and B swap 0
    // and 10.
    EXPECT_EQ(a.Order(), 10);
    EXPECT_EQ(b.Order(), 0);
}

TEST_F(UiTest, FadeTransitionTakesAThirdOfASecondOfUnscaledTime) {
    // With scaled time standing still, the fade can only advance on unscaled time.
    Platform::Time::SetTimeScale(0);
    auto& a = Ui().TransitionTo<TestScreenA>();
    auto* group = a.GetSceneObject().GetComponent<Platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(a.State(), ViewState::Showing);
    EXPECT_FALSE(a.Interactable());
    int frames = 0;
    // The cap turns a fade that never ends into a failed count instead of a hang.
    while (group->Alpha() < 1 && frames < 100) {
        Frames(1);
        ++frames;
    }
    // 0.33 s at 1/60 s a frame: 20 steps reach full alpha.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(a.State(), ViewState::Showing);
    Frames(1); // ready: the alpha has been at its target for a frame
    EXPECT_EQ(a.State(), ViewState::Showing);
    Frames(1); // complete
    EXPECT_EQ(a.State(), ViewState::Displayed);
    EXPECT_TRUE(a.Interactable());
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.OnDisplayed"}));

    hooks.clear();
    auto& b = Ui().TransitionTo<TestScreenB>(Transition::Sequence);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.OnHide"}));
    EXPECT_FALSE(b.GetSceneObject().ActiveSelf()) << "the new screen waits for the old one to look hidden";
    // 20 steps of fading and one frame at the target alpha bring the old screen to its ready
    // moment, which is when a sequence lets the new one in.
    Frames(21);
    EXPECT_TRUE(b.GetSceneObject().ActiveSelf()) << "shown at the old screen's ready moment";
    EXPECT_TRUE(a.GetSceneObject().ActiveSelf()) << "the old screen is deactivated one frame later";
    Frames(1);
    EXPECT_FALSE(a.GetSceneObject().ActiveSelf());
    // The scale is set through a static call and would otherwise stay at 0 beyond this test.
    Platform::Time::SetTimeScale(1);
}

// The dialog layer starts at 100 in steps of 10 and the shading takes a slot in it. With one
// dialog the order is shading 100, dialog 110; with two it is 100 for the first, 110 for the
// shading and 120 for the second, so only the top dialog lies above the shading.
TEST_F(UiTest, DialogsStackAboveTheShading) {
    auto& screen = Ui().TransitionTo<TestInstantScreenA>();
    auto& first = Ui().Create<TestDialog>();
    first.Open();
    ASSERT_NE(Ui().Shading(), nullptr);
    EXPECT_EQ(Ui().Shading()->Order(), 100);
    EXPECT_EQ(first.Order(), 110);
    EXPECT_EQ(screen.State(), ViewState::Suspended);

    auto& second = Ui().Create<TestDialog>();
    EXPECT_NE(&first, &second) << "an issued dialog is not handed out twice";
    second.Open();
    EXPECT_EQ(first.Order(), 100);
    EXPECT_EQ(Ui().Shading()->Order(), 110);
    EXPECT_EQ(second.Order(), 120);
    EXPECT_EQ(first.State(), ViewState::Suspended);
}

TEST_F(UiTest, ADialogOpenedAfterTheShadingWasDestroyedGetsANewOne) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto& first = Ui().Create<TestDialog>();
    first.Open();
    Platform::Ref<ViewShading> destroyed(Ui().Shading());
    Platform::Object::Destroy(&destroyed->GetSceneObject());
    // Destroy takes effect in the course of the frame, and the warning comes with it because a
    // dialog is still open.
    Frames(1);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Warning, "Shading destroyed before hiding all dialogs"));

    auto& second = Ui().Create<TestDialog>();
    second.Open();
    ViewShading* shading = Ui().Shading();
    ASSERT_NE(shading, nullptr) << "a new shading is made, as for the first dialog";
    EXPECT_TRUE(shading->IsDisplayed());
    EXPECT_EQ(first.Order(), 100);
    EXPECT_EQ(shading->Order(), 110);
    EXPECT_EQ(second.Order(), 120);
}

TEST_F(UiTest, APreparedDialogIsBuiltAheadAndHandedOutAtItsOpening) {
    auto& screen = Ui().TransitionTo<TestInstantScreenA>();
    TestDialog::built = 0;
    Ui().Prepare<TestDialog>();
    EXPECT_EQ(TestDialog::built, 1);
    ASSERT_NE(Ui().Shading(), nullptr) << "the shading is built with it";
    EXPECT_FALSE(Ui().Shading()->GetSceneObject().ActiveSelf());
    // Prepared views stay out of the layer, so they take no draw order and do not suspend the
    // screen.
    EXPECT_EQ(Ui().DialogLayer().Count(), 0);
    EXPECT_EQ(screen.State(), ViewState::Displayed) << "preparing shows nothing";
    // The pointer's type tells FindActive what to look for; a prepared dialog exists but is not
    // active, so it is not found.
    TestDialog* prepared = nullptr;
    EXPECT_FALSE(Ui().FindActive(prepared));

    Ui().Prepare<TestDialog>(); // again: the pooled one is kept, not another built
    auto& dialog = Ui().Create<TestDialog>();
    EXPECT_EQ(TestDialog::built, 1) << "the opening takes the prepared instance";
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf());
    dialog.Open();
    EXPECT_EQ(dialog.State(), ViewState::Displayed);
    // The two entries are the shading and the dialog, both of which join the layer at the opening.
    EXPECT_EQ(Ui().DialogLayer().Count(), 2);
    auto& second = Ui().Create<TestDialog>();
    EXPECT_NE(&second, &dialog);
    EXPECT_EQ(TestDialog::built, 2) << "an open dialog is not handed out again: a second one is built";
}

// TDialog must have a public Open and a template with one Counting child. That makes two
// activations of each kind, one from the view and one from the child, and they must come from
// Open, not from Create.
template <class TDialog> void ExpectNoActivationBeforeShown(UiManagementSystem& ui) {
    g_activations = {};
    auto& dialog = ui.Create<TDialog>();
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf());
    EXPECT_EQ(g_activations.awake, 0);
    EXPECT_EQ(g_activations.enabled, 0);
    dialog.Open();
    EXPECT_EQ(g_activations.awake, 2) << "the view and its child awake when first shown";
    EXPECT_EQ(g_activations.enabled, 2);
}

TEST_F(UiTest, ACopyOfATemplateAuthoredActiveRunsNoActivationCodeBeforeItIsShown) {
    Ui().TransitionTo<TestInstantScreenA>();
    {
        SCOPED_TRACE("\"active\": true");
        ExpectNoActivationBeforeShown<ActiveDialog>(Ui());
    }
    {
        SCOPED_TRACE("no \"active\"");
        ExpectNoActivationBeforeShown<DefaultActiveDialog>(Ui());
    }
}

TEST_F(UiTest, ClosingTheTopDialogUncoversTheOneBelow) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto& first = Ui().Create<TestDialog>();
    first.Open();
    auto& second = Ui().Create<TestDialog>();
    second.Open();
    // The instant dialog is gone within the call: the shading drops from 110 to 100 and the first
    // dialog rises from 100 to 110, displayed again instead of suspended.
    second.Accept();
    EXPECT_EQ(Ui().Shading()->Order(), 100) << "the shading lies under the remaining dialog";
    EXPECT_EQ(first.Order(), 110);
    EXPECT_EQ(first.State(), ViewState::Displayed);
    EXPECT_TRUE(Ui().Shading()->IsDisplayed());
}

TEST_F(UiTest, ClosingTheLastDialogHidesTheShadingAndResumesTheScreen) {
    auto& screen = Ui().TransitionTo<TestInstantScreenA>();
    auto& dialog = Ui().Create<TestDialog>();
    auto handler = dialog.Open();
    ViewShading* shading = Ui().Shading();
    ASSERT_NE(shading, nullptr);
    EXPECT_TRUE(shading->IsDisplayed());
    EXPECT_EQ(shading->GetSceneObject().Name(), "ViewShading") << "the blackout, built without a template";
    EXPECT_FALSE(console.Contains(Platform::LogLevel::Error, "ViewShading"))
        << "a shading template is optional: its absence is no error";
    // Drops the suspend line written at the opening. What remains is a single resume, as the
    // screen was covered but not hidden.
    hooks.clear();
    dialog.Accept();
    EXPECT_TRUE(handler->IsCompleted());
    EXPECT_EQ(shading->State(), ViewState::Hiding) << "the shading fades out";
    // The fade needs 22 frames in all: 20 steps, one until ready and one until complete.
    Frames(25);
    EXPECT_FALSE(shading->GetSceneObject().ActiveSelf());
    EXPECT_EQ(screen.State(), ViewState::Displayed);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.OnResume"}));
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf()) << "given back to its pool";

    auto& again = Ui().Create<TestDialog>();
    EXPECT_EQ(&again, &dialog) << "a closed dialog is reused";
    auto second = again.Open();
    // The instance is reused but the handler is not, so whoever still holds the old one keeps
    // seeing its finished state.
    EXPECT_NE(second, handler) << "with a new handler";
    EXPECT_FALSE(second->IsCompleted());
}

// Takes the shared pointer by value, so the suspended routine keeps the handler alive after the
// dialog lets go of it. `resumed` must outlive the routine.
template <class THandler> Routine WaitFor(std::shared_ptr<THandler> handler, bool* resumed) {
    co_await handler;
    *resumed = true;
}

TEST_F(UiTest, ATransitionCancelsAnOpenDialog) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto handler = Ui().Create<TestTypedDialog>().Open();
    bool resumed = false;
    Host().StartRoutine(WaitFor(handler, &resumed));
    // Gives the routine time to start and reach its wait, so the later resumption is due to the
    // cancel.
    Frames(2);
    EXPECT_FALSE(resumed);
    Ui().TransitionTo<TestInstantScreenB>();
    EXPECT_TRUE(handler->IsCanceled());
    // A cancel counts as a successful completion, unlike an abort, and the result is the false
    // that Open had set.
    EXPECT_TRUE(handler->IsCompletedSuccessfully());
    EXPECT_FALSE(handler->Result());
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(Ui().ActiveScreen()->State(), ViewState::Displayed);
}

TEST_F(UiTest, TypedCompletionComesBeforeTheUntypedOne) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto& dialog = Ui().Create<TestTypedDialog>();
    auto handler = dialog.Open();
    std::vector<std::string> order;
    handler->EventCompleted.Add([&](bool result) { order.push_back(result ? "typed:true" : "typed:false"); });
    // The typed handler's event hides the base's event of the same name, so the untyped one has to
    // be named through its class.
    handler->DialogHandler<>::EventCompleted.Add([&] { order.push_back("untyped"); });
    dialog.Accept(true);
    EXPECT_EQ(order, (std::vector<std::string>{"typed:true", "untyped"}));
    EXPECT_TRUE(handler->Result());
    // The handler lets go of the dialog once it has ended, since the pool may hand that instance
    // to someone else.
    EXPECT_EQ(handler->Dialog(), nullptr);

    auto cancelled = Ui().Create<TestTypedDialog>().Open();
    bool completed = false;
    cancelled->DialogHandler<>::EventCompleted.Add([&] { completed = true; });
    Ui().CloseDialogs();
    EXPECT_TRUE(cancelled->IsCanceled());
    EXPECT_FALSE(completed) << "a cancel raises no completion";
}

TEST_F(UiTest, AnAbortIsFaulted) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto& dialog = Ui().Create<TestDialog>();
    auto handler = dialog.Open();
    dialog.CloseAbort("network");
    // In contrast to a cancel, an abort is not a successful completion, and the handler keeps the
    // text given as its reason.
    EXPECT_TRUE(handler->IsFaulted());
    EXPECT_FALSE(handler->IsCompletedSuccessfully());
    EXPECT_EQ(handler->Error(), "network");
}

TEST_F(UiTest, SkipAnimationReleasesACanceledDialogsRoutineAtOnce) {
    Ui().TransitionTo<TestInstantScreenA>();
    auto& dialog = Ui().Create<TestDialog>();
    dialog.GetSceneObject().AddComponent<Animations::FadeViewAnimator>();
    // Create has already initialised the view, so it is done again to make the view pick up the
    // animator just added.
    dialog.Initialize();
    auto handler = dialog.Open();
    // Longer than the 22 frames of the show, so the wait below can only be for the hide animation.
    Frames(30);
    dialog.CloseCancel();
    EXPECT_TRUE(handler->KeepWaiting()) << "a canceled dialog waits for its hide animation";
    // The waiting condition is read afresh on each query, so the switch works even with the hide
    // under way.
    handler->SetSkipAnimation(true);
    EXPECT_FALSE(handler->KeepWaiting());
}

// A view whose animator is the fade or the state machine; the state machine's show and hide last 0.5 s.
enum class AnimatorKind { Fade, StateMachine };

// Swaps the animation of a view that has already been created. The controller is set before the
// view animator is added, and Initialize comes last, because the view has to look up its animator
// again.
void UseAnimator(Implementation::ViewComponent& view, AnimatorKind kind) {
    Platform::SceneObject& object = view.GetSceneObject();
    if (kind == AnimatorKind::Fade) {
        object.AddComponent<Animations::FadeViewAnimator>();
    } else {
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->defaultState = "idle";
        controller->states = {{"idle", 1, true}, {"show", 0.5f, false}, {"hide", 0.5f, false}};
        object.AddComponent<Platform::Animator>()->SetController(controller);
        object.AddComponent<Animations::StateMachineViewAnimator>();
    }
    view.Initialize();
}

// The view is held by reference and must outlive the routine. It ends once no transition is
// running, whether that played out or was cut short.
Routine AwaitTransition(Implementation::ViewComponent& view, bool* ended) {
    co_await view.AwaitTransitionEnd();
    *ended = true;
}

TEST_F(UiTest, AnAnimatorDeactivatedMidAnimationStopsPlaying) {
    for (AnimatorKind kind : {AnimatorKind::Fade, AnimatorKind::StateMachine}) {
        SCOPED_TRACE(kind == AnimatorKind::Fade ? "fade" : "state machine");
        Ui().TransitionTo<TestInstantScreenA>();
        auto& dialog = Ui().Create<TestDialog>();
        UseAnimator(dialog, kind);
        auto handler = dialog.Open();
        bool transitionEnded = false;
        Host().StartRoutine(AwaitTransition(dialog, &transitionEnded));
        // Five frames fall well inside both animations, about 20 frames for the fade and 30 for
        // the state machine.
        Frames(5);
        ASSERT_TRUE(dialog.IsTransition());
        dialog.GetSceneObject().SetActive(false);
        EXPECT_FALSE(dialog.IsTransition()) << "the stopped routine's handle is cleared";
        Frames(1);
        EXPECT_TRUE(transitionEnded);

        // A canceled dialog whose hide is cut short releases the routine that waits for it.
        auto& again = Ui().Create<TestDialog>();
        UseAnimator(again, kind);
        auto canceled = again.Open();
        bool resumed = false;
        Host().StartRoutine(WaitFor(canceled, &resumed));
        // One second outlasts either show animation, so the cancel starts its hide from a settled
        // state.
        Frames(60);
        again.CloseCancel();
        Frames(2);
        ASSERT_TRUE(canceled->KeepWaiting()) << "it waits for the hide animation";
        again.GetSceneObject().SetActive(false);
        Frames(1);
        EXPECT_TRUE(resumed);
        // Closes what is still open and lets the fades run out, so the second animator kind does
        // not start amid the first one's dialogs.
        Ui().CloseDialogs();
        Frames(60);
    }
}

TEST_F(UiTest, DestroyedInstancesAreReplaced) {
    auto& first = Ui().TransitionTo<TestInstantScreenA>();
    Platform::Object::Destroy(&first.GetSceneObject());
    // By the end of this frame the object is gone, and the next transition has to notice that and
    // build a new screen instead of returning the stored one.
    Frames(1);
    auto& second = Ui().TransitionTo<TestInstantScreenA>();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.State(), ViewState::Displayed);
}

TEST_F(UiTest, MessagesForMisuse) {
    auto& screen = Ui().TransitionTo<TestInstantScreenA>();
    screen.GetSceneObject().SetActive(false);
    bool called = false;
    // With its object inactive the view cannot play an animation, so the call warns and still runs
    // the callback; a caller waiting for it would otherwise be stuck.
    screen.HideInternal([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Warning, "TestInstantScreenA is disabled"));

    try {
        Ui().Resolve<NotAView>();
        FAIL() << "a view of no known kind cannot be resolved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Cannot create resolver for NotAView");
    }

    // Arguments are the first order, the maximum and the step. Nine views take 0 to 80 and bring
    // the next index to 90, which is the maximum and is reported. After the eighth view (i = 7)
    // the next index is 80, so nothing may be logged yet.
    Implementation::Layer layer(0, 90, 10);
    std::vector<Platform::SceneObject*> objects;
    for (int i = 0; i < 9; ++i) {
        auto* object = Platform::SceneObject::CreateWith<Platform::RectTransform>("v" + std::to_string(i));
        auto* view = object->AddComponent<TestInstantScreenA>();
        view->Initialize();
        layer.PushToTop(*view);
        if (i == 7) {
            EXPECT_FALSE(console.Contains("Order index out of range"));
        }
    }
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Error, "Order index out of range. Current 90 but max 90"));
}

TEST_F(UiTest, PushToBackAndRepeatedPushRenumber) {
    Implementation::Layer layer(100, 1000, 10);
    std::vector<Implementation::ViewComponent*> views;
    for (int i = 0; i < 3; ++i) {
        auto* object = Platform::SceneObject::CreateWith<Platform::RectTransform>("v" + std::to_string(i));
        auto* view = object->AddComponent<TestInstantScreenA>();
        view->Initialize();
        layer.PushToTop(*view);
        views.push_back(view);
    }
    // Pushing a view that is already in the layer moves it instead of adding it twice: the order
    // becomes 1, 2, 0 and the numbers are dealt out again from 100.
    layer.PushToTop(*views[0]);
    EXPECT_EQ(views[1]->Order(), 100);
    EXPECT_EQ(views[2]->Order(), 110);
    EXPECT_EQ(views[0]->Order(), 120);
    auto* object = Platform::SceneObject::CreateWith<Platform::RectTransform>("back");
    auto* back = object->AddComponent<TestInstantScreenA>();
    back->Initialize();
    // The new view takes 100 and the others each move up a step, so views[0] goes from 120 to 130.
    layer.PushToBack(*back);
    EXPECT_EQ(back->Order(), 100);
    EXPECT_EQ(views[1]->Order(), 110);
    EXPECT_EQ(views[0]->Order(), 130);
}

// The shading made in code for projects without a template. It comes inactive, so creating it does
// not darken the screen until a dialog shows it.
TEST_F(UiTest, BlackoutIsAnInactiveHalfBlackShadingWithAFade) {
    ViewShading* shading = ViewShading::CreateBlackout();
    EXPECT_FALSE(shading->GetSceneObject().ActiveSelf());
    EXPECT_EQ(shading->GetSceneObject().Name(), "ViewShading");
    auto* image = shading->GetSceneObject().GetComponent<Platform::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetColor(), (Platform::Color{0, 0, 0, 0.5f}));
    EXPECT_NE(shading->GetSceneObject().GetComponent<Animations::FadeViewAnimator>(), nullptr);
}

TEST_F(UiTest, TheViewDefaultsChooseTheCanvasScalerByTheScreenOrientation) {
    using Platform::ScreenOrientation;
    struct Case {
        ScreenOrientation orientation;
        Platform::Vector2 referenceResolution;
        float match;
    };
    // Fixed orientations get a reference size of their own shape and a match of 1; auto-rotation,
    // which can end up either way, gets the landscape size and a match halfway between width and
    // height.
    const Case cases[] = {
        {ScreenOrientation::Portrait, {1024, 2048}, 1},
        {ScreenOrientation::PortraitUpsideDown, {1024, 2048}, 1},
        {ScreenOrientation::LandscapeLeft, {2048, 1024}, 1},
        {ScreenOrientation::LandscapeRight, {2048, 1024}, 1},
        {ScreenOrientation::AutoRotation, {2048, 1024}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        Platform::Device::SetOrientation(c.orientation);
        // A fresh object for each case, so that no scaler or animator from the previous one is
        // found.
        auto* view = Platform::SceneObject::CreateWith<Platform::RectTransform>("view")
                         ->AddComponent<ResettableView>();
        view->Reset();
        auto* scaler = view->GetSceneObject().GetComponent<Platform::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, Platform::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, c.referenceResolution);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_NE(view->GetSceneObject().GetComponent<Animations::FadeViewAnimator>(), nullptr);
    }

    // A value outside the enumeration, to reach the failing lookup. Reset is not undone on
    // failure: the steps before the lookup remain and those after it do not happen.
    Platform::Device::SetOrientation(static_cast<ScreenOrientation>(7));
    auto* view =
        Platform::SceneObject::CreateWith<Platform::RectTransform>("view")->AddComponent<ResettableView>();
    EXPECT_THROW(view->Reset(), std::out_of_range);
    EXPECT_NE(view->GetSceneObject().GetComponent<Platform::CanvasScaler>(), nullptr)
        << "the scaler was added before the orientation was looked at";
    EXPECT_EQ(view->GetSceneObject().GetComponent<Animations::FadeViewAnimator>(), nullptr)
        << "the remaining defaults are not applied";
}

TEST_F(UiTest, ABlockableViewBlocksInputWhileItAnimates) {
    auto& screen = Ui().TransitionTo<TestScreenA>();
    Platform::Transform* block = screen.GetTransform().Find("input block");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->GetSceneObject().ActiveSelf());
    // As the last sibling the block lies above the view's other children and takes their input.
    // When the animation ends it is switched off and moved to the first place, behind them.
    EXPECT_EQ(block->GetSiblingIndex(), screen.GetTransform().ChildCount() - 1);
    Frames(30);
    EXPECT_FALSE(block->GetSceneObject().ActiveSelf());
    EXPECT_EQ(block->GetSiblingIndex(), 0);
}

// A pixel of a picture as 0..255 channels.
struct Pixel {
    int r, g, b;
};
// Rows are addressed through the pitch, which may exceed width times 4 because of padding. The
// surface must have four bytes per pixel and the position must lie inside it, as neither is
// checked. Copying the bytes avoids an unaligned read, and the surface's own format decides which
// bits are red, green and blue.
Pixel At(SDL_Surface* surface, int x, int y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r, g, b};
}

TEST_F(UiTest, AScreenshotShowsTheDialogAboveTheHalfBlackShadingAboveTheScreen) {
    Ui().TransitionTo<TestInstantScreenA>();
    Ui().Create<TestDialog>().Open();
    // Enough for the shading to reach its full half black; an earlier picture would show a lighter
    // edge.
    Frames(40);
    auto picture = Platform::Screenshot::Render();
    ASSERT_NE(picture, nullptr);
    const int w = picture->w;
    const int h = picture->h;
    // The screen's blue (0.2, 0.4, 0.8) at half black at the edge, the dialog's panel unshaded in the middle.
    Pixel edge = At(picture.get(), w / 20, h / 2);
    EXPECT_NEAR(edge.r, 26, 6);
    EXPECT_NEAR(edge.g, 51, 6);
    EXPECT_NEAR(edge.b, 102, 6);
    Pixel middle = At(picture.get(), w / 2, h / 2);
    EXPECT_NEAR(middle.r, 255, 6);
    EXPECT_NEAR(middle.g, 230, 6);
    EXPECT_NEAR(middle.b, 153, 6);
    // Saving the picture is optional and changes no result, so an ordinary run leaves no file
    // behind.
    if (std::getenv("TARVO_UI_SHOTS") != nullptr) {
        Platform::Screenshot::Capture("ui-dialog.png");
    }
}

TEST_F(UiTest, ScenesViewsAreAdoptedAndHandedOut) {
    auto source = Platform::Assets::Load<Platform::Template>("Views/TestDialog");
    ASSERT_NE(source, nullptr);
    auto* root = Platform::SceneObject::CreateWith<Platform::RectTransform>("SceneCanvas");
    root->AddComponent<Platform::Canvas>();
    // Placed before the first call of Ui(), because the views of a scene are adopted when the
    // system is constructed.
    Platform::SceneObject* placed = Platform::Instantiate(*source, root);
    auto* placedDialog = placed->GetComponent<TestDialog>();
    Ui(); // constructing the system adopts the views of the loaded scenes
    EXPECT_EQ(&Ui().Create<TestDialog>(), placedDialog) << "the scene's dialog is the first one handed out";
    EXPECT_NE(&Ui().Create<TestDialog>(), placedDialog);
}

class StateMachineViewAnimatorTest : public UiTest {
protected:
    // Builds the animator on a plain object instead of a view, so its timing is seen without a
    // layer or a pool. The transitions pair each trigger with the state of the same name, which
    // the trigger type needs to get anywhere. The type is assigned after the component is added,
    // so it has to be set before the first play call.
    Animations::StateMachineViewAnimator& Make(Animations::StateMachineViewAnimator::Type type) {
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->defaultState = "idle";
        controller->states = {{"idle", 1, true}, {"show", 0.5f, false}, {"hide", 0.5f, false}};
        controller->transitions = {{"show", "show"}, {"hide", "hide"}};
        auto* object = Platform::SceneObject::Create("animated");
        auto* animator = object->AddComponent<Platform::Animator>();
        animator->SetController(controller);
        auto* component = object->AddComponent<Animations::StateMachineViewAnimator>();
        component->animationType = type;
        return *component;
    }
};

TEST_F(StateMachineViewAnimatorTest, ReadyComesWhenTheStateHasPlayed) {
    auto& animator = Make(Animations::StateMachineViewAnimator::Type::Trigger);
    bool ready = false;
    bool complete = false;
    animator.PlayHide([&] { ready = true; }, [&] { complete = true; });
    EXPECT_TRUE(animator.IsPlaying());
    // 0.5 s is 30 frames at 1/60 s, and one more goes into entering the state, so ready comes on
    // frame 31 and complete on frame 32.
    Frames(30); // one frame to enter the state, then its 0.5 s
    EXPECT_FALSE(ready);
    Frames(1);
    EXPECT_TRUE(ready);
    EXPECT_FALSE(complete);
    Frames(1);
    EXPECT_TRUE(complete);
    EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(StateMachineViewAnimatorTest, DeactivationClearsBothTriggers) {
    auto& animator = Make(Animations::StateMachineViewAnimator::Type::Trigger);
    auto* machine = animator.GetSceneObject().GetComponent<Platform::Animator>();
    animator.PlayShow({}, {});
    // No frame has run yet, so the state machine has not consumed the trigger. Left set, it would
    // start the show by itself when the object is next activated.
    EXPECT_TRUE(machine->IsTriggerSet("show"));
    animator.GetSceneObject().SetActive(false);
    EXPECT_FALSE(machine->IsTriggerSet("show"));
    EXPECT_FALSE(machine->IsTriggerSet("hide"));
}

TEST_F(StateMachineViewAnimatorTest, ReplacingAnAnimationWarns) {
    auto& animator = Make(Animations::StateMachineViewAnimator::Type::Animation);
    bool showReady = false;
    animator.PlayShow([&] { showReady = true; }, {});
    // The hide takes over while the show is playing, and the show's callbacks are dropped, not
    // called early. Empty callbacks are accepted.
    animator.PlayHide({}, {});
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Warning,
                         "animated replace animation on Hide. Completion events from past animation will "
                         "not be dispatched"));
    // Twice the length of either state, so a callback that was merely late would have come by now.
    Frames(60);
    EXPECT_FALSE(showReady);
}

} // namespace
