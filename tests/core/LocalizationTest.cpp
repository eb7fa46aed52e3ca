/*
 * Runs the localization service against asset folders that each test writes for itself. The
 * fixture writes the language assets and their configuration, then starts an application with a
 * chosen system language. The first Service<Localization>::Instance() call builds the service from
 * these assets, the stored preference and the system language, so all of them must be in place
 * before it. Later tests change the language and watch label components follow. The last test
 * loads the game's own languages instead.
 */
#include "framework/core/Localization/Localization.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/Localization/LocalizerText.h"
#include "framework/core/Localization/LocalizerTextWithFormat.h"
#include "framework/core/Localization/LocalizerTextWithPfix.h"
#include "framework/core/Service.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Platform::SystemLanguage;
using Tarvo::Localization;
using Tarvo::Service;

namespace {

// The texts are a list of pairs and not a map, so that a test can write the same key twice.
struct LanguageFile {
    std::string language;
    std::vector<std::string> aliases;
    std::vector<std::pair<std::string, std::string>> texts;
};

// A test calls WriteAssets, then Start, and then asks for the service. The members last for one
// test, so each test begins with new, empty directories.
class LocalizationTest : public testing::Test {
protected:
    // Writes the language assets under Languages/ and the configuration naming them in this order.
    void WriteAssets(const std::vector<LanguageFile>& languages,
                     std::optional<std::string> defaultLanguage = {}) {
        nlohmann::ordered_json paths = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const LanguageFile& file = languages[i];
            nlohmann::ordered_json texts = nlohmann::ordered_json::array();
            for (const auto& [key, value] : file.texts) {
                texts.push_back({{"key", key}, {"value", value}});
            }
            // The position makes the name unique: German as the second entry becomes
            // "Languages/German1". The default below is built by the same rule, so both places
            // must change together.
            std::string path = "Languages/" + file.language + std::to_string(i);
            Write(path,
                  {{"type", "DataLanguageTranslation"},
                   {"fields",
                    {{"language", file.language}, {"aliases", file.aliases}, {"translations", texts}}}});
            paths.push_back(path);
        }
        nlohmann::ordered_json fields{{"translations", paths}};
        if (defaultLanguage) {
            // The default is written as an asset path and not as a language name. A language that
            // is not in the list leaves the field out.
            for (std::size_t i = 0; i < languages.size(); ++i) {
                if (languages[i].language == *defaultLanguage) {
                    fields["default"] = "Languages/" + *defaultLanguage + std::to_string(i);
                }
            }
        }
        Write("Localization", {{"type", "DataLocalization"}, {"fields", fields}});
    }

    void Write(const std::string& path, const nlohmann::ordered_json& json) {
        std::filesystem::path file = assets.Path() / (path + ".json");
        // An ofstream does not create missing directories, so Languages/ has to exist before the
        // file is opened.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Start can read it.
        std::ofstream(file) << json.dump(2);
    }

    // The application, with the device reporting the given system language.
    void Start(const std::string& systemLanguage) {
        Platform::Options options = TestSupport::HeadlessOptions(data.Path());
        options.assetsDir = assets.Path().string();
        options.language = systemLanguage;
        app = std::make_unique<Platform::Application>(options);
        Platform::RegisterTypes();
        Tarvo::RegisterTypes();
    }

    // A second run: a fresh process state with the assets written since.
    void Restart(const std::string& systemLanguage) {
        // The application goes first, then the static state with the service in it. If the service
        // stayed, the next Instance() call would return it with the old assets.
        app.reset();
        Platform::Statics::ResetAll();
        Start(systemLanguage);
    }

    [[nodiscard]] static std::string Stored() {
        // The marker tells a preference that was not stored from one that was.
        return Platform::Preferences::GetString(Localization::LANGUAGE_PREFS_KEY, "<nothing>");
    }

    TestSupport::TempDir data;
    TestSupport::TempDir assets;
    TestSupport::ConsoleCapture console;
    // Declared after the directories and the console capture, so it is destroyed before them and
    // they outlive it.
    std::unique_ptr<Platform::Application> app;

    // The two languages share the key "play", and each has one key that the other lacks. The tests
    // for missing keys rely on this.
    const LanguageFile english{"English", {}, {{"play", "Play"}, {"only-english", "Only in English"}}};
    const LanguageFile german{"German", {}, {{"play", "Spielen"}, {"steps", "{0} von {1}"}}};
};

TEST_F(LocalizationTest, FirstRunOnAGermanSystemChoosesAndStoresGerman) {
    WriteAssets({english, german});
    Start("German");
    Localization& localization = Service<Localization>::Instance();
    // No test code has stored a language here, so the system language decides.
    EXPECT_EQ(localization.Translation()->Language(), SystemLanguage::German);
    EXPECT_EQ(localization.Translate("play"), "Spielen");
    EXPECT_EQ(Stored(), "German");
}

TEST_F(LocalizationTest, UnknownSystemLanguageRequestsEnglish) {
    // The default is German on purpose: an English result then shows that Unknown asks for English
    // and does not simply take the default.
    WriteAssets({german, english}, "German");
    Start("Unknown");
    EXPECT_EQ(Service<Localization>::Instance().Translation()->Language(), SystemLanguage::English);
    EXPECT_EQ(Stored(), "English");
    EXPECT_FALSE(console.Contains("not found")) << "English has an asset: no fallback message";
}

TEST_F(LocalizationTest, StoredNameIsMatchedIgnoringCaseAndStoredInProperCase) {
    WriteAssets({english, german});
    Start("English");
    // Set between Start and the first Instance() call, which reads it. As the system language is
    // English, German can only come from this name.
    Platform::Preferences::SetString(Localization::LANGUAGE_PREFS_KEY, "german");
    EXPECT_EQ(Service<Localization>::Instance().Translation()->Language(), SystemLanguage::German);
    EXPECT_EQ(Stored(), "German");
}

TEST_F(LocalizationTest, StoredNameThatIsNoLanguageGivesTheDefaultWithAnError) {
    WriteAssets({english, german}, "German");
    Start("English");
    Platform::Preferences::SetString(Localization::LANGUAGE_PREFS_KEY, "Klingon");
    EXPECT_EQ(Service<Localization>::Instance().Translation()->Language(), SystemLanguage::German);
    // A stored name that is no language is logged as an error. A real language without an asset
    // gives the same text at the plain Log level.
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Error, "Language Klingon not found, set default German"));
    EXPECT_EQ(Stored(), "German");
}

TEST_F(LocalizationTest, AliasesServeLanguagesWithoutAnAssetAndAMainLanguageAssetWins) {
    const LanguageFile spanish{"Spanish", {"Portuguese", "Catalan"}, {{"play", "Jugar"}}};
    const LanguageFile french{"French", {"Catalan"}, {{"play", "Jouer"}}};
    const LanguageFile portuguese{"Portuguese", {}, {{"play", "Jogar"}}};
    // Both Spanish and French claim Catalan, so their order here matters: French comes later and
    // wins.
    WriteAssets({english, spanish, french});
    Start("Portuguese");
    Localization& localization = Service<Localization>::Instance();
    EXPECT_EQ(localization.Translation()->Language(), SystemLanguage::Spanish);
    EXPECT_EQ(Stored(), "Spanish") << "the asset's own language is stored, not the alias";
    localization.Set(SystemLanguage::Catalan);
    EXPECT_EQ(localization.Translation()->Language(), SystemLanguage::French) << "the last alias wins";

    // Portuguese is now an alias of Spanish and also has an asset of its own, which must be taken
    // before the alias.
    WriteAssets({english, spanish, portuguese});
    Restart("Portuguese");
    EXPECT_EQ(Service<Localization>::Instance().Translation()->Language(), SystemLanguage::Portuguese);
}

TEST_F(LocalizationTest, LanguageWithoutAnAssetGivesTheDefaultWithAMessage) {
    WriteAssets({english, german}, "German");
    Start("Japanese");
    EXPECT_EQ(Service<Localization>::Instance().Translation()->Language(), SystemLanguage::German);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Log, "Language Japanese not found, set default German"));
    EXPECT_EQ(Stored(), "German");
}

TEST_F(LocalizationTest, MissingKeyGivesTheKeyAndAWarningWithoutFallingBackToTheDefault) {
    WriteAssets({english, german});
    Start("German");
    // The key exists in English, but the lookup stays within German and hands back the key as the
    // text.
    EXPECT_EQ(Service<Localization>::Instance().Translate("only-english"), "only-english");
    EXPECT_TRUE(console.Contains(
        Platform::LogLevel::Warning,
        "Translation for key [only-english] was not found, the value of the key itself is used"));
}

TEST_F(LocalizationTest, TranslateFormatsTheArgumentsAndContainsLooksTextsUp) {
    WriteAssets({english, german});
    Start("German");
    Localization& localization = Service<Localization>::Instance();
    // The arguments fill the placeholders by position: {0} becomes 3 and {1} becomes 12.
    std::vector<std::string> args{"3", "12"};
    EXPECT_EQ(localization.Translate("steps", args), "3 von 12");
    EXPECT_TRUE(localization.Contains("steps"));
    EXPECT_FALSE(localization.Contains("only-english"));
}

TEST_F(LocalizationTest, LocalisedSpritesAreFoundByTheirOwnName) {
    std::filesystem::create_directories(assets.Path() / "Sprites");
    // The file name without its extension, "Next_de", is the key under which the sprite is looked
    // up below.
    std::filesystem::copy_file(TestSupport::AssetsDir() / "Sprites" / "UI" / "Icon_Next.png",
                               assets.Path() / "Sprites" / "Next_de.png");
    WriteAssets({english});
    // Written directly because LanguageFile has no members for an icon or sprites.
    Write("Languages/German", {{"type", "DataLanguageTranslation"},
                               {"fields",
                                {{"icon", "Sprites/Next_de"},
                                 {"language", "German"},
                                 {"translations", nlohmann::ordered_json::array()},
                                 {"sprites", {"Sprites/Next_de"}}}}});
    // Replaces the configuration that WriteAssets has just written, which names English alone.
    // "English0" is the name WriteAssets gave to its first entry.
    Write("Localization", {{"type", "DataLocalization"},
                           {"fields", {{"translations", {"Languages/English0", "Languages/German"}}}}});
    Start("German");
    Localization& localization = Service<Localization>::Instance();
    std::shared_ptr<Platform::Sprite> sprite;
    ASSERT_TRUE(localization.Translate("Next_de", sprite));
    ASSERT_NE(sprite, nullptr);
    // The icon and the sprite list name the same path, and both must lead to one shared object,
    // not to two loaded copies.
    EXPECT_EQ(sprite, localization.Translation()->Icon());
    EXPECT_TRUE(localization.Contains("Next_de")) << "a key may name a sprite";
    EXPECT_FALSE(localization.Translate("Next_en", sprite));
}

TEST_F(LocalizationTest, RepeatedKeyIsAnErrorAndTheFirstTextStays) {
    WriteAssets({LanguageFile{"English", {}, {{"play", "Play"}, {"play", "Again"}}}});
    Start("English");
    EXPECT_EQ(Service<Localization>::Instance().Translate("play"), "Play");
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error, "the key [play] is given twice"));
}

TEST_F(LocalizationTest, CreationFailsWithoutTheConfigurationOrAnyAsset) {
    // Starting works without a configuration, because the service is built on first use. The
    // failure therefore appears in Instance().
    Start("English");
    EXPECT_THROW((void)Service<Localization>::Instance(), std::runtime_error);

    // Now the configuration exists but lists no languages, which is reported by a different
    // exception type.
    WriteAssets({});
    Restart("English");
    EXPECT_THROW((void)Service<Localization>::Instance(), std::out_of_range);
}

// A label object built inactive, so that its fields are set before it first localises.
template <class T> T* MakeLabel(const std::string& key, Platform::SceneObject*& object) {
    // Handed back through the reference, since the caller must activate the object once the
    // label's remaining fields are set.
    object = Platform::SceneObject::Create(key);
    object->SetActive(false);
    auto* label = object->AddComponent<T>();
    label->key = key;
    return label;
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageWhileActive) {
    WriteAssets({english, german});
    Start("English");
    Platform::SceneObject* textObject = nullptr;
    Platform::SceneObject* pfixObject = nullptr;
    Platform::SceneObject* formatObject = nullptr;
    auto* text = MakeLabel<Tarvo::Localizers::LocalizerText>("play", textObject);
    text->upperFirstChar = true;
    auto* pfix = MakeLabel<Tarvo::Localizers::LocalizerTextWithPfix>("play", pfixObject);
    pfix->prefix = "[";
    pfix->postfix = "]!";
    auto* format = MakeLabel<Tarvo::Localizers::LocalizerTextWithFormat>("steps", formatObject);
    format->values = {"1", "2"};
    // Activation makes each label localise itself, so the prefix, the values and the upper-case
    // flag had to be set before this point.
    textObject->SetActive(true);
    pfixObject->SetActive(true);
    formatObject->SetActive(true);

    ASSERT_NE(text->label.Get(), nullptr) << "the label of the same object is taken";
    EXPECT_EQ(text->label.Get(), textObject->GetComponent<Platform::Text>());
    EXPECT_EQ(text->label.Get()->GetText(), "Play");
    EXPECT_EQ(pfix->label.Get()->GetText(), "[Play]!");
    // The key itself is shown. It has no placeholders, so the two values leave no trace in it.
    EXPECT_EQ(format->label.Get()->GetText(), "steps") << "English has no such key";
    // Set updates the active labels before it returns: the new texts are read right after it.
    Service<Localization>::Instance().Set(SystemLanguage::German);
    EXPECT_EQ(text->label.Get()->GetText(), "Spielen");
    EXPECT_EQ(pfix->label.Get()->GetText(), "[Spielen]!");
    EXPECT_EQ(format->label.Get()->GetText(), "1 von 2");

    pfixObject->SetActive(false);
    // The label misses this change while inactive and keeps its German text. Activating it again
    // makes it translate anew.
    Service<Localization>::Instance().Set(SystemLanguage::English);
    EXPECT_EQ(pfix->label.Get()->GetText(), "[Spielen]!") << "an inactive label does not follow";
    pfixObject->SetActive(true);
    EXPECT_EQ(pfix->label.Get()->GetText(), "[Play]!") << "and catches up when it becomes active";
}

TEST_F(LocalizationTest, ALabelLeftActiveAfterTheServiceWentDoesNotMakeItAgain) {
    WriteAssets({english});
    Start("English");
    Platform::SceneObject* object = nullptr;
    MakeLabel<Tarvo::Localizers::LocalizerText>("play", object);
    object->SetActive(true);
    // Activating the label must have made the service. Otherwise the check at the end would hold
    // without proving anything.
    ASSERT_TRUE(Service<Localization>::IsInstantiated());
    // As at the end of a run, when the process-wide services go before the last objects (the types stay
    // known, so that the service could be made again).
    Platform::Statics::ResetAll();
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    // This is the step under test: a label that called Instance() while being switched off would
    // build a new service here.
    object->SetActive(false);
    EXPECT_FALSE(Service<Localization>::IsInstantiated());
}

TEST_F(LocalizationTest, UpperFirstCharAppliesToTheTranslation) {
    // The first letter takes two bytes in UTF-8, so this also covers upper-casing beyond ASCII.
    // The rest of the text, including the second word, keeps its case.
    WriteAssets({LanguageFile{"Russian", {}, {{"title", "привет, мир"}}}});
    Start("Russian");
    Platform::SceneObject* object = nullptr;
    auto* text = MakeLabel<Tarvo::Localizers::LocalizerText>("title", object);
    text->upperFirstChar = true;
    object->SetActive(true);
    EXPECT_EQ(text->label.Get()->GetText(), "Привет, мир");
}

} // namespace

namespace {

// Goes through each language of the game and fails on a missing key or on any console output.
TEST(GameLocalization, TheGamesLanguagesLoadWithoutComplaint) {
    TestSupport::TempDir data;
    Platform::Options options = TestSupport::HeadlessOptions(data.Path());
    options.language = "uk_UA";
    Platform::Application app(options);
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    // Capturing starts after the application and the types are set up, so the lines checked at the
    // end come from building the service and switching languages.
    TestSupport::ConsoleCapture console;
    Localization& localization = Service<Localization>::Instance();
    EXPECT_EQ(localization.Translation()->Language(), SystemLanguage::Ukrainian);
    for (const auto& translation : localization.Translations()) {
        // Contains looks in the current language without falling back to another, so each
        // translation has to be made current before its keys are checked.
        localization.Set(*translation);
        for (const char* key : {"Play", "Quit", "victory", "Out of moves!", "Don't go!"}) {
            EXPECT_TRUE(localization.Contains(key))
                << key << " in " << Platform::ToString(translation->Language());
        }
    }
    // A line of any level counts as a failure, plain log messages included, and each one is
    // reported with its text.
    for (const auto& line : console.Lines()) {
        ADD_FAILURE() << "unexpected console line: " << line.text;
    }
}

} // namespace
