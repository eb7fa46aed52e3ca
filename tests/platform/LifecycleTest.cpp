/*
 * Drives scene objects frame by frame and compares the hooks that a logging probe component
 * records with the expected order. The tests cover three lifetimes: an object from creation to
 * deferred release, components below a parent that is switched on and off, and routines bound to
 * the object of their component. The fixture supplies the application and the log, which the
 * probes add to.
 */
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include "tests/platform/HookLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Every hook but the fixed step.
class Probe : public PlatformTests::HookProbe {
public:
    // Hooks missing from this mask do not appear in the expected logs, so adding one here changes
    // the comparisons below.
    explicit Probe(std::string tag = "p")
        : HookProbe(std::move(tag), PlatformTests::Awake | PlatformTests::OnEnable | PlatformTests::Start |
                                        PlatformTests::Update | PlatformTests::LateUpdate |
                                        PlatformTests::OnDisable | PlatformTests::OnDestroy) {}
};

using EngineTest = PlatformTests::HookLogTest;

TEST_F(EngineTest, LifeCycleRunsInOrderAndDestructionIsDeferred) {
    auto* object = SceneObject::Create("a");
    object->AddComponent<Probe>("a");
    app.RunFrame(1.0 / 60);
    Ref<SceneObject> handle(object);
    Object::Destroy(object);
    EXPECT_FALSE(handle) << "a destroyed object reads empty at once";
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u) << "but is released at the end of the frame";
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(EngineTest, ActivationWalksTheSubtreeAndAwakeWaitsForActivation) {
    auto* parent = SceneObject::Create("parent");
    // The parent is switched off before the components are added; otherwise they would wake at
    // once.
    parent->SetActive(false);
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<Probe>("child");
    auto* hidden = SceneObject::Create("hidden", parent);
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("hidden");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable"}));
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
}

// Counts before it waits, so starting it already adds one, and it never finishes by itself.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitForNextFrame{};
    }
}

TEST_F(EngineTest, RoutinesEndWithTheirComponentsObject) {
    auto* object = SceneObject::Create("owner");
    auto* probe = object->AddComponent<Probe>();
    int frames = 0;
    Routine routine = probe->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1) << "the first step runs at once";
    app.RunFrames(3);
    // One from the start and one for each of three frames.
    EXPECT_EQ(frames, 4);
    object->SetActive(false);
    EXPECT_TRUE(routine.IsDone());
    // Switching the object back on does not revive the ended routine, so the count stays at 4.
    object->SetActive(true);
    app.RunFrames(3);
    EXPECT_EQ(frames, 4);

    // The new routine's first step makes 5; destruction then ends it before another frame can add
    // to that.
    Routine second = probe->StartRoutine(CountFrames(&frames));
    Object::Destroy(object);
    app.RunFrames(2);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(frames, 5);
}

} // namespace
