/*
 * Exercises the helpers around scene objects: switching them on and off, removing children,
 * watching enable, disable and destroy, and mapping the screen to world units. Most tests build
 * small object trees, act on them and read back flags, counters or the fixture's log; the
 * rectangle test sets the screen size on the device first and compares world coordinates.
 * Destruction reported through events needs a frame, or the shutdown of the application, before
 * the result can be read, whereas `DestroyAllChildren` is checked without one.
 */
#include "CoreFixture.h"

#include "framework/core/CoreConfig.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/EventDestroy.h"
#include "framework/core/LifecycleEventsExtensions.h"
#include "framework/core/LifecycleEventsHost.h"
#include "framework/core/SceneObjectExtensions.h"
#include "framework/core/WorldScreenRectangle.h"
#include "platform/Device.h"
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/Random.h"
#include "platform/Transform.h"

using namespace Tarvo;
using Platform::SceneObject;

namespace CoreTests {
namespace {

class Marker : public Platform::Component {};

class SceneHelpersTest : public CoreFixture {
protected:
    // The test framework builds a new fixture for each test, so both registrations have run before
    // any test body creates an object.
    SceneHelpersTest() {
        Platform::RegisterTypes();
        Tarvo::RegisterTypes();
    }
};

TEST_F(SceneHelpersTest, ShowHideAndSetActiveSkipWhatIsMissing) {
    auto* a = SceneObject::Create("a");
    auto* marker = SceneObject::Create("b")->AddComponent<Marker>();
    SceneObjectExtensions::ShowObject(static_cast<SceneObject*>(nullptr));
    SceneObjectExtensions::HideObject(static_cast<Platform::Component*>(nullptr));
    SceneObjectExtensions::HideObject(a);
    // Passing a component acts on the object that owns it, which is why the flag of "b" is read
    // through the marker afterwards.
    SceneObjectExtensions::HideObject(marker);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(SceneObjectExtensions::GetActive(*marker));
    SceneObjectExtensions::ShowObject(marker);
    EXPECT_TRUE(SceneObjectExtensions::GetActive(*marker));

    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent)->AddComponent<Marker>();
    parent->SetActive(false);
    EXPECT_TRUE(SceneObjectExtensions::GetActive(*child)) << "the own flag, not the parents'";

    auto* gone = SceneObject::Create("gone");
    Platform::Ref<SceneObject> goneHandle(gone);
    Platform::Object::Destroy(gone);
    // One live object, one on which `Destroy` was called and one null entry: the call has to pass
    // over the last two and still switch on "a", which was hidden above.
    std::vector<Platform::Ref<SceneObject>> objects{Platform::Ref<SceneObject>(a), goneHandle, nullptr};
    SceneObjectExtensions::SetActive(objects, true);
    EXPECT_TRUE(a->ActiveSelf());
    std::vector<Marker*> markers{marker, nullptr};
    SceneObjectExtensions::SetActive(markers, false);
    EXPECT_FALSE(marker->GetSceneObject().ActiveSelf());
}

TEST_F(SceneHelpersTest, DestroyAllChildrenEmptiesTheParentAtOnce) {
    auto* parent = SceneObject::Create("parent");
    SceneObjectExtensions::DestroyAllChildren(parent->GetTransform());
    EXPECT_EQ(parent->ChildCount(), 0u);
    std::vector<Platform::Ref<SceneObject>> children;
    for (int i = 0; i < 3; ++i) {
        children.emplace_back(SceneObject::Create("c" + std::to_string(i), parent));
    }
    // The children keep their own active flag and are inactive only through the parent. A child
    // taken out of the parent before it is destroyed could therefore become active for a moment,
    // and the counter on the first child would catch that.
    parent->SetActive(false);
    int enabled = 0;
    LifecycleEventsExtensions::Event(*children[0]).Enabled.Add({this, [&](SceneObject&) { ++enabled; }});
    SceneObjectExtensions::DestroyAllChildren(parent->GetTransform());
    EXPECT_EQ(parent->ChildCount(), 0u);
    for (const auto& child : children) {
        EXPECT_FALSE(child) << "destroyed";
    }
    EXPECT_EQ(enabled, 0) << "leaving an inactive parent does not wake a child on its way out";
    app.RunFrame(Frame);
    // Only "parent" may be left at the top level. A child that was detached but not destroyed
    // would count as a further root.
    EXPECT_EQ(Platform::SceneManager::ActiveScene().RootCount(), 1u);
}

TEST_F(SceneHelpersTest, LifecycleEventsFollowTheObjectButNotTheShutdown) {
    Boot();
    auto* object = SceneObject::Create("watched");
    LifecycleEvents& events = LifecycleEventsExtensions::Event(*object);
    // The host is looked up by object, so asking through a component added later gives the same
    // events and not a second set.
    EXPECT_EQ(&LifecycleEventsExtensions::Event(*object->AddComponent<Marker>()), &events)
        << "one host per object";
    events.Enabled.Add({this, [this](SceneObject& o) { Note("Enabled:" + o.Name()); }});
    events.Disabled.Add({this, [this](SceneObject& o) { Note("Disabled:" + o.Name()); }});
    events.Destroyed.Add({this, [this](SceneObject& o) { Note("Destroyed:" + o.Name()); }});
    object->SetActive(false);
    object->SetActive(true);
    Platform::Object::Destroy(object);
    app.RunFrame(Frame);
    // The second "Disabled" comes from the destruction: an active object is reported as disabled
    // before it is reported as destroyed.
    EXPECT_EQ(Joined(), "Disabled:watched Enabled:watched Disabled:watched Destroyed:watched");

    log.clear();
    auto* atQuit = SceneObject::Create("atQuit");
    LifecycleEventsExtensions::Event(*atQuit).Destroyed.Add(
        {this, [this](SceneObject&) { Note("Destroyed"); }});
    int destroyHandlers = 0;
    EventDestroy::Subscribe(*atQuit, {this, [&destroyHandlers] { ++destroyHandlers; }});
    // Both kinds of handler sit on the same object, so this one call shows the difference: the
    // lifecycle event stays silent while `EventDestroy` still calls its handler. Code that must
    // run at shutdown too can't rely on the lifecycle event.
    app.Shutdown();
    EXPECT_EQ(Joined(), "") << "nothing reacts to the destruction at shutdown";
    EXPECT_EQ(destroyHandlers, 1) << "EventDestroy is raised during shutdown too";
}

TEST_F(SceneHelpersTest, LifecycleEventsClearRemovesEveryHandler) {
    auto* object = SceneObject::Create("o");
    LifecycleEvents& events = LifecycleEventsExtensions::Event(*object);
    int calls = 0;
    events.Disabled.Add({&calls, [&calls](SceneObject&) { ++calls; }});
    events.Clear();
    object->SetActive(false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(events.Enabled.HasHandlers() || events.Disabled.HasHandlers() ||
                 events.Destroyed.HasHandlers());
}

TEST_F(SceneHelpersTest, EventDestroyAddsOneComponentAndCallsEveryHandler) {
    auto* object = SceneObject::Create("o");
    std::vector<std::string> calls;
    // This handler has the same first argument, `&calls`, as the "second" one below. Removing it
    // must leave "second" in place, so a match on that argument alone would not be enough.
    EventDestroy::Handler removed(&calls, [&calls] { calls.push_back("removed"); });
    EventDestroy::Subscribe(*object, {this, [&calls] { calls.push_back("first"); }});
    EventDestroy::Subscribe(*object, {&calls, [&calls] { calls.push_back("second"); }});
    EventDestroy::Subscribe(*object, removed);
    EventDestroy::Unsubscribe(*object, removed);
    std::vector<EventDestroy*> components;
    object->GetComponents(components);
    // Three subscriptions were made, yet they share a single component on the object.
    EXPECT_EQ(components.size(), 1u);
    Platform::Object::Destroy(object);
    app.RunFrame(Frame);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SceneHelpersTest, WorldScreenRectangleMapsTheScreenAndTheSafeArea) {
    Platform::Device::SetScreen(2000, 1000, {0, 0, 2000, 1000});
    WorldScreenRectangle full(5.12f);
    EXPECT_FLOAT_EQ(full.Ratio(), 2.0f);
    // The argument is half the height in world units. The ratio is 2000 / 1000 = 2, so half the
    // width is 5.12 * 2 = 10.24, and the rectangle centred on the origin starts at (-10.24, -5.12)
    // and measures 20.48 by 10.24.
    EXPECT_EQ(full.Rect(), (Platform::Rect{-10.24f, -5.12f, 20.48f, 10.24f}));
    EXPECT_FLOAT_EQ(full.SafeArea().x, full.Rect().x);
    EXPECT_FLOAT_EQ(full.SafeArea().y, full.Rect().y);
    EXPECT_FLOAT_EQ(full.SafeArea().width, full.Rect().width);
    EXPECT_FLOAT_EQ(full.SafeArea().height, full.Rect().height);

    // A notch of 100 px on the left and 50 px at the top.
    Platform::Device::SetScreen(2000, 1000, {100, 0, 1900, 950});
    WorldScreenRectangle notched(5.12f);
    // One pixel is 20.48 / 2000 = 0.01024 units wide, so 100 px move the left edge by 1.024, from
    // -10.24 to -9.216.
    EXPECT_NEAR(notched.SafeArea().XMin(), -10.24f + 100 * 20.48f / 2000, 1e-5);
    EXPECT_NEAR(notched.SafeArea().XMax(), 10.24f, 1e-5);
    EXPECT_NEAR(notched.SafeArea().YMin(), -5.12f, 1e-5);
    // The safe area counts y from the bottom, so its height of 950 leaves the bottom edge alone
    // and lowers the top by 50 * 0.01024 = 0.512, from 5.12 to 4.608.
    EXPECT_NEAR(notched.SafeArea().YMax(), 5.12f - 50 * 10.24f / 1000, 1e-5);

    // Turned upright: computed again, the rectangle is as tall and a quarter as wide.
    Platform::Device::SetScreen(1000, 2000, {0, 0, 1000, 2000});
    // The object keeps the half height it was built with and reads the screen anew only here, so a
    // change of screen needs this call. With a ratio of 0.5, half the width is 5.12 * 0.5 = 2.56.
    notched.Calculate();
    EXPECT_FLOAT_EQ(notched.Ratio(), 0.5f);
    EXPECT_EQ(notched.Rect(), (Platform::Rect{-2.56f, -5.12f, 5.12f, 10.24f}));

    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        Platform::Random::Seed(seed);
        const float x = full.GetRandomX(1);
        const float y = full.GetRandomY(0.5f);
        // The argument is a margin kept from both edges: 10.24 - 1 = 9.24 across and 5.12 - 0.5 =
        // 4.62 upwards. Each seed gives a repeatable pair, so a failing value can be produced
        // again.
        EXPECT_TRUE(x >= -9.24f && x <= 9.24f) << x;
        EXPECT_TRUE(y >= -4.62f && y <= 4.62f) << y;
    }
}

TEST_F(SceneHelpersTest, CoreConfigLoadsFromTheAssetsAndClonesCarryTheCoreComponents) {
    auto config = CoreConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(CoreConfig::Instance(), config) << "kept after the first load";
    EXPECT_EQ(config->appleAppId, 0);

    auto* original = SceneObject::Create("original");
    (void)LifecycleEventsExtensions::Event(*original);
    EventDestroy::Subscribe(*original, {this, [] {}});
    // The capture is created just before cloning, so that lines logged while the original was set
    // up don't count against the copy.
    TestSupport::ConsoleCapture console;
    SceneObject* copy = Platform::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<LifecycleEventsHost>(), nullptr);
    EXPECT_NE(copy->GetComponent<EventDestroy>(), nullptr);
    EXPECT_TRUE(console.Lines().empty()) << (console.Lines().empty() ? "" : console.Lines()[0].text);
}

} // namespace
} // namespace CoreTests
