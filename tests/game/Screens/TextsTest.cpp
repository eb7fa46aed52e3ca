// Every text the game shows is in each of its languages: the keys its views and scenes name, the values the
// option switches show, and the keys its screens set in code.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/Translation.h"
#include "game/Screens/OptionSwitch.h"
#include "game/Screens/ScreenMenu.h"
#include "platform/Device.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace LevelPlay {
namespace {

// The keys of the localised texts in a document: each component whose type names a localizer.
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const auto fields = node.find("fields");
        if (type != node.end() && type->is_string() && type->get<std::string>().rfind("Localizer", 0) == 0 &&
            fields != node.end() && fields->is_object()) {
            const auto key = fields->find("key");
            if (key != fields->end() && key->is_string() && !key->get<std::string>().empty()) {
                keys.insert(key->get<std::string>());
            }
        }
        for (const auto& [name, value] : node.items()) {
            CollectKeys(value, keys);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            CollectKeys(value, keys);
        }
    }
}

class TextsTest : public LevelTest {};

TEST_F(TextsTest, EveryTextOfTheGameIsInEachOfItsLanguages) {
    std::set<std::string> keys;
    const std::filesystem::path assets = TestSupport::AssetsDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json" ||
            entry.path().lexically_relative(assets).begin()->string() == "Languages") {
            continue;
        }
        std::ifstream in(entry.path());
        CollectKeys(nlohmann::json::parse(in), keys);
    }
    ASSERT_GT(keys.size(), 50u) << "the views name their texts";

    // What the switches of the settings panel show, in every state of every option.
    ASSERT_TRUE(harness->WaitForView("ScreenMenu"));
    auto* menu = dynamic_cast<Sources::UI::ScreenMenu*>(Ui().ActiveScreen());
    std::vector<Sources::Behaviours::OptionSwitch*> switches;
    menu->GetSceneObject().GetComponentsInChildren(switches, true);
    ASSERT_EQ(switches.size(), 3u);
    for (auto* option : switches) {
        for (int i = 0; i < 3; ++i) {
            keys.emplace(option->ValueKey());
            option->Advance();
        }
    }
    // The menu's daily card in its two states, and the word of its best result; the texts the code fills in.
    keys.insert({"daily streak", "daily new", "moves", Sources::Translation::LevelNumber,
                 Sources::Translation::DailyBoard, Sources::Translation::MovesUsed,
                 Sources::Translation::ChapterOpensAt, Sources::Translation::ComingSoon,
                 Sources::Translation::LevelOpensAfter, Sources::Translation::StoreUnavailable,
                 Sources::Translation::PolicyUnavailable});

    Tarvo::Localization& localization = Game::Localization();
    ASSERT_EQ(localization.Translations().size(), 10u);
    for (const auto& translation : localization.Translations()) {
        localization.Set(*translation);
        const std::string language = Platform::ToString(translation->Language());
        for (const std::string& key : keys) {
            EXPECT_TRUE(localization.Contains(key)) << "'" << key << "' in " << language;
            EXPECT_FALSE(localization.Translate(key).empty()) << "'" << key << "' in " << language;
        }
    }
}

} // namespace
} // namespace LevelPlay
