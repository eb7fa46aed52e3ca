/*
 * Loads data assets, text, templates and scenes from a folder of fixtures and checks both the
 * objects and the console lines. A load goes from a path to a file, from there to a registered
 * type whose VisitFields fills the members, and the result is cached under its path. Faults are
 * reported as console lines and give null or a partly filled result rather than an exception, so
 * the tests read the console as closely as the returned pointers. Types must be registered before
 * anything is loaded, and SceneLoader installed before a scene is loaded by name.
 */
#include "platform/Assets.h"
#include "platform/DataAsset.h"
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "platform/TextAsset.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Platform;

namespace {

// Has plain values as well as references to two other kinds of asset, so one file exercises both
// nested loading and the sharing of cached objects.
class TestConfig : public DataAsset {
public:
    int stepsCount = 0;
    std::string title;
    std::shared_ptr<TextAsset> notes;
    std::shared_ptr<Template> card;
    // The names given here are the keys of the asset file; a key that matches none of them is
    // reported as unknown and skipped.
    void VisitFields(FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Field(v, "stepsCount", stepsCount);
        Field(v, "title", title);
        Field(v, "notes", notes);
        Field(v, "card", card);
    }
};

// A component that points to another one by local id and records what it could see through that
// reference when it woke.
class Label : public Component {
public:
    std::string text;
    Ref<Label> next;
    // Keeps this starting text if Awake never runs, which tells an inactive object from one whose
    // reference was empty.
    std::string nextInAwake = "(not awake)";
    // Copies the text of the neighbour, so a neighbour that was not yet filled in would show up as
    // a wrong or empty string.
    void Awake() override { nextInAwake = next ? next->text : "(empty)"; }
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        Field(v, "text", text);
        Field(v, "next", next);
    }
};

// Has no fields to visit and is not registered as a data asset; it is reachable solely through the
// loader that one test registers for it.
class Blob : public Asset {
public:
    std::size_t size = 0;
};

class AssetsTest : public testing::Test {
protected:
    // The body runs after the members below are built, so the application already exists when the
    // types are registered.
    AssetsTest() {
        RegisterTypes();
        TypeRegistry::RegisterDataAsset<TestConfig>();
        TypeRegistry::RegisterComponent<Label>();
    }
    // Points the assets folder at the fixtures, while the data folder stays the temporary one.
    static Options FixtureOptions(const std::filesystem::path& data) {
        Options options = TestSupport::HeadlessOptions(data);
        options.assetsDir = (TestSupport::FixturesDir() / "data").string();
        return options;
    }
    // The order of these members matters: the application takes its data folder from dir, and it
    // is destroyed before that folder is.
    TestSupport::TempDir dir;
    Application app{FixtureOptions(dir.Path())};
    TestSupport::ConsoleCapture console;
};

} // namespace

TEST_F(AssetsTest, DataAssetLoadsWithItsReferencesAndIsCached) {
    auto config = Assets::Load<TestConfig>("Config");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Path(), "Config");
    EXPECT_EQ(config->stepsCount, 30);
    EXPECT_EQ(config->title, "Pairs");
    ASSERT_NE(config->notes, nullptr);
    // The text is kept as it stands in the file, with its final newline, and the asset is named
    // after the last part of its path.
    EXPECT_EQ(config->notes->Text(), "Hello, Welt!\n");
    EXPECT_EQ(config->notes->Name(), "Hello");
    ASSERT_NE(config->card, nullptr);
    EXPECT_EQ(Assets::Load<TestConfig>("Config"), config) << "one object per path";
    EXPECT_EQ(Assets::Load<TextAsset>("Notes/Hello"), config->notes);
    EXPECT_EQ(Assets::Load<DataAsset>("Config"), config) << "a base type finds the same asset";
    EXPECT_TRUE(console.Lines().empty());
}

// Each case is a path and a part of the error it must cause. "Nope" is loaded twice, for the start
// and the end of one message, which also shows that a failed load is reported again and not
// remembered in silence.
TEST_F(AssetsTest, BadAssetsAreErrorLinesAndNull) {
    const auto root = (TestSupport::FixturesDir() / "data").string();
    struct Case {
        const char* path;
        std::string message;
    };
    const Case cases[] = {
        {"Nope", "Asset 'Nope' not found (looked for Nope.json, Nope.txt, Nope.csv"},
        {"Nope", " in " + root + ")"},
        {"Broken", "Asset 'Broken': Broken.json is not valid JSON: line 3, column 31: syntax error"},
        {"Strange", "Asset 'Strange': unknown asset type 'NoSuchType'"},
        {"Notes/Hello", "Asset 'Notes/Hello' is a TextAsset, not a TestConfig"},
        {"../data/Config",
         "Asset '../data/Config' cannot be loaded: the path may not contain empty, '.' or '..' parts"},
        {"/etc/passwd",
         "Asset '/etc/passwd' cannot be loaded: asset paths are relative to the assets folder"},
    };
    for (const auto& c : cases) {
        // Clearing before each load keeps an error of an earlier case from satisfying this one.
        console.Clear();
        EXPECT_EQ(Assets::Load<TestConfig>(c.path), nullptr) << c.path;
        EXPECT_TRUE(console.Contains(LogLevel::Error, c.message))
            << c.path << " gave " << (console.Lines().empty() ? "nothing" : console.Lines()[0].text);
    }
}

TEST_F(AssetsTest, UnknownFieldOfADataAssetIsAWarningAndTheAssetLoads) {
    auto config = Assets::Load<TestConfig>("Typo");
    ASSERT_NE(config, nullptr);
    // The fields with known names are still read.
    EXPECT_EQ(config->stepsCount, 12);
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "Asset 'Typo': unknown field 'stepz' (ignored)"));
}

// The load of SelfRef meets its own path again while it is under way. That inner load has to fail,
// or it would never end; the outer one goes on with the field left null. Hence two errors: one for
// the cycle and one for the field.
TEST_F(AssetsTest, AnAssetReferringToItselfLoadsWithoutTheReference) {
    auto config = Assets::Load<TestConfig>("SelfRef");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->stepsCount, 1);
    EXPECT_EQ(config->card, nullptr);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Asset 'SelfRef' refers to itself"));
    EXPECT_TRUE(console.Contains(
        LogLevel::Error,
        "Asset 'SelfRef': field 'card' refers to the asset 'SelfRef', which could not be loaded"));
}

// The request is not started within the call, so the checks before the frame see an unfinished
// request and an empty cache. A missing asset also completes, with null, so that code waiting for
// it does not hang.
TEST_F(AssetsTest, AsyncLoadCompletesOnALaterFrameWithTheCachedObject) {
    std::shared_ptr<TestConfig> delivered;
    int calls = 0;
    auto request = Assets::LoadAsync<TestConfig>("Config", [&](std::shared_ptr<TestConfig> config) {
        delivered = std::move(config);
        ++calls;
    });
    auto missing = Assets::LoadAsync<TestConfig>("Nope");
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(request->KeepWaiting());
    EXPECT_FALSE(Assets::IsCached("Config")) << "nothing is read within the call";
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    ASSERT_NE(delivered, nullptr);
    // A direct load afterwards must find the object that the request put into the cache.
    EXPECT_EQ(delivered, Assets::Load<TestConfig>("Config"));
    EXPECT_EQ(request->Get<TestConfig>(), delivered);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAsset(), nullptr);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Asset 'Nope' not found"));
    // A further frame shows that the callback is not called again.
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetsTest, RegisteredLoaderServesItsTypeByExtension) {
    auto file = dir.Path() / "assets";
    std::filesystem::create_directories(file / "Bits");
    std::ofstream(file / "Bits" / "Data.bin") << "12345";
    // The folder is changed on the running application, and the load below looks in the new place.
    app.MutableOptions().assetsDir = file.string();
    // The loader receives the file that was found and returns the asset; its path is filled in for
    // it, as the last check shows. The five characters written above give the size 5.
    Assets::RegisterLoader<Blob>({".bin"}, [](const AssetFile& f) -> std::shared_ptr<Asset> {
        auto blob = std::make_shared<Blob>();
        blob->size = std::filesystem::file_size(f.file);
        return blob;
    });
    auto blob = Assets::Load<Blob>("Bits/Data");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->size, 5u);
    EXPECT_EQ(blob->Path(), "Bits/Data");
}

TEST_F(AssetsTest, TemplateAssetInstantiates) {
    auto card = Assets::Load<Template>("Templates/Card");
    ASSERT_NE(card, nullptr);
    Label* label = Instantiate<Label>(*card);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "card");
    // The reference was resolved to the copy's own neighbour before Awake ran.
    EXPECT_EQ(label->nextInAwake, "back");
    EXPECT_EQ(label->GetTransform().localScale, Vector3(0.5f, 0.5f, 1));
    // This is a second instance of the same template, asked for by its Transform, and it carries
    // the template's name.
    EXPECT_EQ(Instantiate<Transform>(*card)->GetSceneObject().Name(), "Card");
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(AssetsTest, SceneLoadsByNameWithItsEvents) {
    SceneLoader::Install();
    std::vector<std::string> events;
    SceneManager::EventSceneLoaded().Add([&](Scene& s) { events.push_back("loaded " + s.Name()); });
    SceneManager::EventActiveSceneChanged().Add(
        [&](Scene*, Scene* s) { events.push_back("active " + s->Name()); });
    Scene& scene = SceneManager::LoadScene("Level");
    // The loaded event comes before the active scene changes, and both have been sent by the time
    // LoadScene returns.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Level", "active Level"}));
    ASSERT_EQ(scene.RootCount(), 2u);
    auto* board = scene.Root(0)->GetComponent<Label>();
    auto* hud = scene.Root(1)->GetComponent<Label>();
    EXPECT_EQ(board->next.Get(), hud) << "ids are shared by the roots of a scene";
    EXPECT_EQ(board->nextInAwake, "hud") << "every root is complete before the first wakes";
    // The two roots refer to each other, so whichever wakes first proves that the other was
    // already filled in.
    EXPECT_EQ(hud->nextInAwake, "board");
    SceneObject* card = scene.FindInDescendants("HudCard");
    ASSERT_NE(card, nullptr) << "inactive objects are found";
    EXPECT_FALSE(card->ActiveSelf());
    // An inactive object gets its fields but is not woken, so the starting text is still there.
    EXPECT_EQ(card->GetComponent<Label>()->nextInAwake, "(not awake)");
    EXPECT_NE(scene.FindInDescendants("Back"), nullptr);
    EXPECT_TRUE(console.Lines().empty());
}

// The misspelt component type and the unknown id each cost just themselves: the root object and
// its valid Label survive.
TEST_F(AssetsTest, FaultySceneLoadsWhatItCanAndMissingSceneIsEmpty) {
    SceneLoader::Install();
    Scene& faulty = SceneManager::LoadScene("Faulty");
    ASSERT_EQ(faulty.RootCount(), 1u);
    EXPECT_NE(faulty.Root(0)->GetComponent<Label>(), nullptr);
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "Asset 'Scenes/Faulty': unknown component type 'Lable' on 'Board'"));
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "field 'Label.next' refers to the unknown local id 'nobody'"));
    console.Clear();
    Scene& missing = SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(missing.RootCount(), 0u);
    // The empty scene still becomes the active one, so there is a scene to work with after a
    // failed load.
    EXPECT_EQ(&SceneManager::ActiveScene(), &missing);
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "Scene 'Nowhere' starts empty: Scenes/Nowhere could not be loaded"));
}

TEST_F(AssetsTest, SceneLoadsAsynchronouslyOnALaterFrame) {
    SceneLoader::Install();
    std::vector<std::string> loaded;
    SceneManager::EventSceneLoaded().Add([&](Scene& s) { loaded.push_back(s.Name()); });
    Scene* delivered = nullptr;
    auto operation = SceneLoader::LoadSceneAsync("Level", [&](Scene& s) { delivered = &s; });
    // Neither the operation nor the event has happened yet when the call returns.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(loaded.empty());
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
    EXPECT_EQ(delivered, &SceneManager::ActiveScene());
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 2u);
}

TEST(MainScene, TheShippedMainSceneBootsCleanly) {
    TestSupport::TempDir dir;
    // Capturing starts before the application is built, so lines from its start-up are checked
    // too.
    TestSupport::ConsoleCapture console;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    RegisterTypes();
    SceneLoader::Install();
    app.Boot("Main");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Main");
    // Ordinary log lines are allowed; a warning or an error fails the test and prints its text.
    for (const auto& line : console.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Log) << line.text;
    }
}
