/*
 * Checks that instantiating an object tree, either from live objects or from a template read as
 * JSON, gives a complete copy whose inner references point into the copy itself. Two small
 * components serve as probes: the fields they visit are carried over, while the notes they take in
 * Awake show what was already set at that moment. Most tests build the same source tree,
 * instantiate it and compare references, activity and notes with the original or with its written
 * form. The fixture registers the probe types first, since a template finds its components by type
 * name.
 */
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The awoken flag is left out of VisitFields on purpose of the tests: it tells whether this very
// object woke, not what its source had noted.
class Marker : public Component {
public:
    std::string label;
    bool awoken = false;
    void Awake() override { awoken = true; }
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        Field(v, "label", label);
    }
};

// Notes in Awake what its fields were, to show that a copy is complete before it wakes.
class Holder : public Component {
public:
    Ref<Marker> partner;
    Ref<SceneObject> child;
    Ref<Transform> childTransform;
    Ref<Marker> outside;
    int count = 0;
    std::vector<Ref<Marker>> markers;
    // These starting values mean that Awake has not run. "(empty)" means that it ran but found no
    // partner, so the two cases can be told apart.
    std::string partnerLabelInAwake = "(none)";
    int countInAwake = -1;

    void Awake() override {
        partnerLabelInAwake = partner ? partner->label : "(empty)";
        countInAwake = count;
    }
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        Field(v, "partner", partner);
        Field(v, "child", child);
        Field(v, "childTransform", childTransform);
        Field(v, "outside", outside);
        Field(v, "count", count);
        Field(v, "markers", markers);
    }
};

class InstantiateTest : public testing::Test {
protected:
    InstantiateTest() {
        // The constructor runs anew for each test, so registering the same types repeatedly has to
        // be harmless.
        RegisterTypes();
        TypeRegistry::RegisterComponent<Marker>();
        TypeRegistry::RegisterComponent<Holder>();
    }

    // Root(Holder) with children Child(Marker "near") and Hidden (inactive, Marker "far").
    SceneObject* MakeTree() {
        auto* root = SceneObject::Create("Root");
        root->GetTransform().localPosition = {1, 2, 3};
        auto* holder = root->AddComponent<Holder>();
        auto* child = SceneObject::Create("Child", root);
        child->GetTransform().localScale = {2, 2, 2};
        auto* near = child->AddComponent<Marker>();
        near->label = "near";
        auto* hidden = SceneObject::Create("Hidden", root);
        // Hidden is made inactive before its Marker is added, so that Marker does not wake.
        hidden->SetActive(false);
        auto* far = hidden->AddComponent<Marker>();
        far->label = "far";
        far->SetEnabled(false);
        // Created without a parent, so it lies outside Root and its reference must not be remapped
        // by a clone.
        auto* elsewhere = SceneObject::Create("Elsewhere")->AddComponent<Marker>();
        holder->partner = near;
        holder->child = child;
        holder->childTransform = &child->GetTransform();
        holder->outside = elsewhere;
        holder->count = 7;
        // One marker on an active object, one on an inactive object and one null, so a copied list
        // has to keep its length and the place of the empty entry.
        holder->markers = {near, far, nullptr};
        return root;
    }

    // The directory comes before the application, which is given its path: members are built in
    // this order and destroyed in reverse, so the directory outlives the application.
    TestSupport::TempDir dir;
    Application app{TestSupport::HeadlessOptions(dir.Path())};
};

} // namespace

TEST_F(InstantiateTest, CloneRemapsReferencesIntoTheCopyAndWakesItComplete) {
    SceneObject* original = MakeTree();
    auto* parent = SceneObject::Create("Parent");
    SceneObject* copy = Instantiate(*original, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->GetTransform().localPosition, Vector3(1, 2, 3));

    auto* holder = copy->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    SceneObject* child = copy->Find("Child");
    SceneObject* hidden = copy->Find("Hidden");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(child->GetTransform().localScale, Vector3(2, 2, 2));
    // Pointers are compared because both Markers carry the label "near"; a reference left on the
    // original would pass a check of the label.
    EXPECT_EQ(holder->partner.Get(), child->GetComponent<Marker>()) << "points into the copy";
    EXPECT_EQ(holder->child.Get(), child);
    EXPECT_EQ(holder->childTransform.Get(), &child->GetTransform());
    EXPECT_EQ(holder->outside.Get(), original->GetComponent<Holder>()->outside.Get())
        << "a reference out of the tree is kept";
    ASSERT_EQ(holder->markers.size(), 3u);
    EXPECT_EQ(holder->markers[1].Get(), hidden->GetComponent<Marker>());
    EXPECT_TRUE(holder->markers[2].IsEmpty());

    EXPECT_EQ(holder->partnerLabelInAwake, "near") << "fields are set before Awake";
    EXPECT_EQ(holder->countInAwake, 7);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf()) << "activity is copied";
    EXPECT_FALSE(hidden->GetComponent<Marker>()->awoken);
    EXPECT_FALSE(hidden->GetComponent<Marker>()->Enabled());
}

TEST_F(InstantiateTest, CloneOfAnInactiveObjectStaysAsleep) {
    SceneObject* original = MakeTree();
    original->SetActive(false);
    SceneObject* copy = Instantiate(*original);
    EXPECT_FALSE(copy->ActiveSelf());
    // The -1 shows that Awake has not run, although count is already 7 in the copy. Activating the
    // copy runs Awake, which then notes the 7.
    EXPECT_EQ(copy->GetComponent<Holder>()->countInAwake, -1);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Holder>()->countInAwake, 7);
}

TEST_F(InstantiateTest, InstantiatingAComponentGivesItsCounterpart) {
    SceneObject* original = MakeTree();
    auto* near = original->Find("Child")->GetComponent<Marker>();
    // The Marker sits on Child, so the object around it is copied under Root and the result is the
    // Marker on that new object.
    Marker* copy = Instantiate(*near, original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, near);
    EXPECT_EQ(copy->label, "near");
    EXPECT_EQ(copy->GetSceneObject().Parent(), original);
}

TEST_F(InstantiateTest, TemplateOfATreeInstantiatesToTheSameTreeAsItsClone) {
    SceneObject* original = MakeTree();
    Json written = Template::Write(*original);
    // Through text, as it would be stored in an asset file.
    std::string error;
    auto reread = ParseJson(written.dump(2), error);
    ASSERT_TRUE(reread) << error;
    auto asset = Template::FromJson(*reread, "Asset 'Test'");
    ASSERT_NE(asset, nullptr);

    SceneObject* clone = Instantiate(*original);
    SceneObject* instance = Instantiate(*asset);
    ASSERT_NE(instance, nullptr);
    // Comparing the written forms needs ids that depend on the tree alone, not on addresses or on
    // how many objects were made before.
    EXPECT_EQ(Template::Write(*instance), Template::Write(*clone));
    EXPECT_EQ(Template::Write(*instance), written) << "outside references are written as null in both";

    auto* holder = instance->GetComponent<Holder>();
    EXPECT_EQ(holder->partner.Get(), instance->Find("Child")->GetComponent<Marker>());
    EXPECT_EQ(holder->partnerLabelInAwake, "near");
    // Here the two ways differ: the clone still holds the outside Marker in memory, but a template
    // has only the null that was written for it.
    EXPECT_TRUE(holder->outside.IsEmpty());
    EXPECT_FALSE(instance->Find("Hidden")->ActiveSelf());
}

TEST_F(InstantiateTest, HandWrittenTemplateWithForwardReferencesAndErrors) {
    TestSupport::ConsoleCapture console;
    std::string error;
    // Holder names "m" and "c" before the children that define them are read, so references can be
    // resolved only once the whole tree exists. Ids may be numbers or strings. The misspelt
    // "cuont" and the unregistered "Missing" are each reported and passed over, and the rest is
    // still built.
    auto json = ParseJson(R"({"type": "Template", "root": {
        "name": "Pair", "id": 1,
        "components": [
            {"type": "Transform", "fields": {"localPosition": [0, 5, 0]}},
            {"type": "Holder", "fields": {"partner": "m", "child": "c", "childTransform": "c", "count": 2,
                                          "cuont": 3}},
            {"type": "Missing"}
        ],
        "children": [{"name": "C", "id": "c", "active": false,
                      "components": [{"type": "Marker", "id": "m", "enabled": false, "fields": {"label": "x"}}]}]
    }})",
                          error);
    ASSERT_TRUE(json) << error;
    auto asset = Template::FromJson(*json, "Asset 'Pair'");
    ASSERT_NE(asset, nullptr);
    asset->SetPath("Pair");
    SceneObject* root = Instantiate(*asset);
    ASSERT_NE(root, nullptr);
    auto* holder = root->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    SceneObject* c = root->Find("C");
    EXPECT_EQ(root->GetTransform().localPosition, Vector3(0, 5, 0));
    EXPECT_EQ(holder->partner.Get(), c->GetComponent<Marker>());
    EXPECT_EQ(holder->childTransform.Get(), &c->GetTransform()) << "an object's id stands for its component";
    // The unknown component after Holder does not keep it from waking with its fields set. C is
    // inactive, but the reference to its Marker is resolved all the same.
    EXPECT_EQ(holder->countInAwake, 2);
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_FALSE(c->GetComponent<Marker>()->Enabled());
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "Asset 'Pair': unknown component type 'Missing' on 'Pair'"));
    EXPECT_TRUE(console.Contains(LogLevel::Warning,
                                 "Asset 'Pair', object 'Pair': unknown field 'Holder.cuont' (ignored)"));
}

TEST_F(InstantiateTest, ATemplateMayNameItsGeneratorAndOtherUnknownMembersAreWarnedOf) {
    struct Case {
        const char* member;
        bool warned;
    };
    for (const Case c : {Case{"generator", false}, Case{"generatr", true}}) {
        // A new capture for each case keeps the warning of one from being found in the other.
        TestSupport::ConsoleCapture console;
        std::string error;
        auto json = ParseJson(std::string(R"({"type": "Template", ")") + c.member +
                                  R"(": "tools/views/make-views", "root": {"name": "A"}})",
                              error);
        ASSERT_TRUE(json) << error;
        EXPECT_NE(Template::FromJson(*json, "Asset 'A'"), nullptr) << c.member;
        // One check serves both cases: "generator" must give no warning and "generatr" must give
        // one, while both templates still load.
        EXPECT_EQ(console.Contains(LogLevel::Warning,
                                   std::string("Asset 'A': unknown member '") + c.member + "' (ignored)"),
                  c.warned)
            << c.member;
    }
}
