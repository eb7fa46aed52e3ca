#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("Fixed"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (g_log != nullptr) {
            g_log->push_back(_tag + "." + what);
        }
    }
    std::string _tag;
};

class SceneTest : public testing::Test {
protected:
    SceneTest() { g_log = &log; }
    ~SceneTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    Application app;
};

TEST_F(SceneTest, StartComesBeforeTheFirstFixedStep) {
    SceneObject::Create("a")->AddComponent<Probe>("a");
    app.RunFrame(0.03);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Fixed"}));
}

TEST_F(SceneTest, DestroyingAParentEmptiesEveryHandleOfItsSubtreeAtOnce) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>("child");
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
    log.clear();
    SceneManager::LoadScene("Other");
    EXPECT_TRUE(keptHandle);
    EXPECT_EQ(log, (std::vector<std::string>{"lost.OnDisable", "lost.OnDestroy"}));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Other");
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(SceneTest, ReenablingASubtreeRunsOnEnableWithoutASecondAwake) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

} // namespace
