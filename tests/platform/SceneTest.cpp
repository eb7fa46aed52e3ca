/*
 * Checks which hooks a component receives, and when, as its object is created, switched off and
 * on, destroyed or carried over a scene load. Probes write their tag and the hook's name to the
 * fixture's log. Each test compares that log with the full expected list, so an extra call fails
 * it just as a missing or misplaced one does.
 */
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"

#include "tests/platform/HookLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// The hooks around a fixed step; not the frame's updates.
class Probe : public PlatformTests::HookProbe {
public:
    explicit Probe(std::string tag)
        : HookProbe(std::move(tag), PlatformTests::Awake | PlatformTests::OnEnable | PlatformTests::Start |
                                        PlatformTests::FixedUpdate | PlatformTests::OnDisable |
                                        PlatformTests::OnDestroy) {}
};

using SceneTest = PlatformTests::HookLogTest;

TEST_F(SceneTest, StartComesBeforeTheFirstFixedStep) {
    SceneObject::Create("a")->AddComponent<Probe>("a");
    // 0.03 s is long enough for one fixed step and too short for a second, so Fixed appears once.
    app.RunFrame(0.03);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Fixed"}));
}

TEST_F(SceneTest, DestroyingAParentEmptiesEveryHandleOfItsSubtreeAtOnce) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>("child");
    // Only the child's handles are watched while the parent is destroyed, so the test shows that
    // destruction reaches down the tree before any frame runs.
    Ref<SceneObject> childHandle(child);
    Ref<Probe> probeHandle(probe);
    Object::Destroy(parent);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}))
        << "the calls come at the frame's end";
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.OnDisable",
                                             "child.OnDestroy"}))
        << "a destroyed object gets no Start";
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    auto* object = SceneObject::Create("object");
    auto* probe = object->AddComponent<Probe>("p");
    Object::Destroy(probe);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr) << "a destroyed component is not found any more";
    app.RunFrame(1.0 / 60);
    // The component leaves the list when the frame ends, while GetComponent stops finding it as
    // soon as Destroy returns.
    EXPECT_EQ(object->Components().size(), 1u) << "only the transform is left";
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneTest, ObjectsKeptAcrossSceneLoadsSurviveAndTheOthersGo) {
    SceneManager::LoadScene("Main");
    auto* kept = SceneObject::Create("kept");
    kept->AddComponent<Probe>("kept");
    SceneObject::Create("lost")->AddComponent<Probe>("lost");
    SceneManager::DontDestroyOnLoad(kept);
    Ref<SceneObject> keptHandle(kept);
    // Drops the Awake and OnEnable entries of both probes, leaving only what the next load causes.
    log.clear();
    SceneManager::LoadScene("Other");
    EXPECT_TRUE(keptHandle);
    // No frame is run here: the load itself delivers the hooks of the objects it removes.
    EXPECT_EQ(log, (std::vector<std::string>{"lost.OnDisable", "lost.OnDestroy"}));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Other");
    // The kept object is alive but does not count among the new scene's roots.
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(SceneTest, ReenablingASubtreeRunsOnEnableWithoutASecondAwake) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    // The child's own flag is never touched; its hooks follow the parent's state, and they run
    // inside SetActive without waiting for a frame.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

} // namespace
