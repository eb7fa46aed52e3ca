/*
 * Runs the translation tool as a separate process and judges it by its exit code, its printed
 * messages and the files it leaves. RunTool starts it through the shell, Quoted protects the paths
 * on that command line, and ReadJson reads the results back. The tables come from fixtures, from
 * text written on the spot, from the game's own table or from a loopback HTTP server. One test
 * also loads the written assets into the game's localization, and another compares the committed
 * assets with a new run.
 */
#include "framework/core/CoreTypes.h"
#include "framework/core/Localization/Localization.h"
#include "framework/core/Service.h"
#include "platform/PlatformTypes.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct ToolRun {
    // Remains -1 when the tool could not be started or did not exit normally, so it equals none of
    // the exit codes expected below.
    int code = -1;
    std::string output;
};

// Runs the built tool with the given arguments (paths of the test's own folders only).
ToolRun RunTool(const std::string& arguments) {
    // Standard error is merged into standard output, because popen hands over only the latter and
    // the tests search the messages in one text.
    std::string command =
        (std::filesystem::path(TARVO_BINARY_DIR) / "tools" / "tarvo-translations").string() + " " +
        arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // A line longer than 511 characters arrives in several pieces, which appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself; an end by a signal has no exit code
    // to take out.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Parsing throws on a missing or malformed file, which fails the calling test. The ordered type
// keeps the keys as they stand in the file, so comparing two objects also compares their key
// order.
nlohmann::ordered_json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

// Single quotes make the shell pass a path with spaces on as one argument. The path itself must
// not contain a single quote.
std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(TranslationTool, WritesLanguageAssetsAndTheConfiguration) {
    TestSupport::TempDir out;
    ToolRun run = RunTool("--csv " + Quoted(TestSupport::FixturesDir() / "translations" / "game.csv") +
                          " --out " + Quoted(out.Path()) + " --default English");
    ASSERT_EQ(run.code, 0) << run.output;

    auto config = ReadJson(out.Path() / "Localization.json");
    EXPECT_EQ(config["type"], "DataLocalization");
    // Assets are named by their path under the output folder without the extension: this one is
    // Languages/English.json.
    EXPECT_EQ(config["fields"]["default"], "Languages/English");
    EXPECT_EQ(config["fields"]["translations"],
              nlohmann::ordered_json({"Languages/English", "Languages/German", "Languages/Spanish"}));

    auto german = ReadJson(out.Path() / "Languages" / "German.json");
    EXPECT_EQ(german["type"], "DataLanguageTranslation");
    const auto& fields = german["fields"];
    EXPECT_EQ(fields["language"], "German");
    // Asserted rather than expected, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(fields["translations"].size(), 4u);
    EXPECT_EQ(fields["translations"][0], nlohmann::ordered_json({{"key", "Play"}, {"value", "Spielen"}}));
    // The line break inside the text must come through as a real newline in the value.
    EXPECT_EQ(fields["translations"][2]["value"], "Willst du wirklich\naufhören?");
    EXPECT_EQ(fields["translations"][3]["value"], "Viel Spaß?\nSag es uns");

    auto spanish = ReadJson(out.Path() / "Languages" / "Spanish.json");
    EXPECT_EQ(spanish["fields"]["aliases"], nlohmann::ordered_json({"Portuguese", "Catalan"}));
    auto english = ReadJson(out.Path() / "Languages" / "English.json");
    EXPECT_EQ(english["fields"]["sprites"], nlohmann::ordered_json({"Sprites/UI/Star"}));
    // Quotation marks that belong to a text are kept; those that only enclose a cell are not.
    EXPECT_EQ(english["fields"]["translations"][3]["value"], "Say \"hi\"");
}

TEST(TranslationTool, LocalizationLoadsWhatItWrote) {
    // Both folders are declared before the application, so they are removed only after it has been
    // destroyed.
    TestSupport::TempDir assets;
    ToolRun run = RunTool("--csv " + Quoted(TestSupport::FixturesDir() / "translations" / "game.csv") +
                          " --out " + Quoted(assets.Path()) + " --default English");
    ASSERT_EQ(run.code, 0) << run.output;
    // The English column names a localised sprite.
    std::filesystem::create_directories(assets.Path() / "Sprites" / "UI");
    std::filesystem::copy_file(TestSupport::AssetsDir() / "Sprites" / "UI" / "Icon_Next.png",
                               assets.Path() / "Sprites" / "UI" / "Star.png");
    TestSupport::TempDir data;
    Platform::Options options = TestSupport::HeadlessOptions(data.Path());
    options.assetsDir = assets.Path().string();
    // The table has no Portuguese column. The start must find Spanish through its aliases, which
    // list Portuguese.
    options.language = "pt_BR";
    Platform::Application app(options);
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    // Collects from here on, after the launch and the type registration, so the check at the end
    // covers the localization's own work.
    TestSupport::ConsoleCapture console;
    auto& localization = Tarvo::Service<Tarvo::Localization>::Instance();
    EXPECT_EQ(localization.Translation()->Language(), Platform::SystemLanguage::Spanish)
        << "Spanish serves Portuguese";
    EXPECT_EQ(localization.Translate("Out of moves!"), "¡Sin movimientos!");
    localization.Set(Platform::SystemLanguage::German);
    EXPECT_EQ(localization.Translate("really quit"), "Willst du wirklich\naufhören?");
    EXPECT_EQ(localization.Translations().size(), 3u);
    localization.Set(Platform::SystemLanguage::English);
    std::shared_ptr<Platform::Sprite> star;
    // The sprite is asked for by its bare name, Star, while the asset lists it as Sprites/UI/Star.
    EXPECT_TRUE(localization.Translate("Star", star));
    // Any line at all fails the test, and each one is reported with its text.
    for (const auto& line : console.Lines()) {
        ADD_FAILURE() << "unexpected console line: " << line.text;
    }
}

// Guards against a table edited without running the tool again: a new run into an empty folder
// must give the same JSON as the committed assets.
TEST(TranslationTool, TheGamesLanguageAssetsAreThoseOfItsTable) {
    TestSupport::TempDir out;
    std::filesystem::path table =
        std::filesystem::path(TARVO_ASSETS).parent_path() / "tools" / "translations" / "Translations.csv";
    ToolRun run = RunTool("--csv " + Quoted(table) + " --out " + Quoted(out.Path()) + " --default English");
    ASSERT_EQ(run.code, 0) << run.output;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // The path below the output folder is carried over, so Languages/German.json is compared
        // with the file of that path in the assets.
        std::filesystem::path committed =
            TestSupport::AssetsDir() / std::filesystem::relative(entry.path(), out.Path());
        // Checked first, as reading a missing file would throw instead of giving the advice in
        // this message.
        ASSERT_TRUE(std::filesystem::exists(committed))
            << committed << " is missing: run the tool (tools/README.md)";
        EXPECT_EQ(ReadJson(entry.path()), ReadJson(committed)) << committed << " is older than its table";
    }
}

// One run reports the errors of several rows together instead of stopping at the first. Rows and
// columns count from 1 and the header is row 1, which puts the first key on row 2.
TEST(TranslationTool, ErrorsNameRowAndColumnAndNothingIsWritten) {
    TestSupport::TempDir out;
    ToolRun run = RunTool("--csv " + Quoted(TestSupport::FixturesDir() / "translations" / "broken.csv") +
                          " --out " + Quoted(out.Path()));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("row 1, column 3 (Klingon): 'Klingon' is not a language name"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("row 3, column 1: the key 'Play' is given again (first on row 2)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("row 4, column 4 (German): no text for the key 'quit'"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("row 6, column 5: a text in a column without a language"), std::string::npos)
        << run.output;
    // The total covers the whole table; four of the six errors are checked by their text above.
    EXPECT_NE(run.output.find("tarvo-translations: nothing written (6 errors)\n"), std::string::npos)
        << run.output;
    // Even the columns without errors must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "Localization.json"));
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "Languages"));
}

TEST(TranslationTool, AnUnclosedQuoteLeavesItsRecordOutAndNothingIsWritten) {
    TestSupport::TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the tool reads it.
    std::ofstream(dir.Path() / "t.csv") << "key,English,German\nPlay,Play,Spielen\n\"unterminated,x";
    ToolRun run =
        RunTool("--csv " + Quoted(dir.Path() / "t.csv") + " --out " + Quoted(dir.Path() / "assets"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("the last quoted cell is not closed, its record is left out"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("tarvo-translations: nothing written (1 error)\n"), std::string::npos)
        << run.output;
    // The output folder did not exist before the run, so its absence shows that not even the
    // folder was made.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "assets"));
}

TEST(TranslationTool, MissingTextsMayBeAllowed) {
    TestSupport::TempDir dir;
    {
        std::ofstream csv(dir.Path() / "t.csv");
        csv << "key,English,German\nPlay,Play,\n";
    }
    ToolRun run = RunTool("--csv " + Quoted(dir.Path() / "t.csv") + " --out " +
                          Quoted(dir.Path() / "assets") + " --allow-missing");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("warning:"), std::string::npos);
    auto german = ReadJson(dir.Path() / "assets" / "Languages" / "German.json");
    // The key without a German text is left out of the German asset rather than written with an
    // empty value.
    EXPECT_TRUE(german["fields"]["translations"].empty());
}

TEST(TranslationTool, FetchesASheetOfTheSpreadsheetService) {
    TestSupport::LoopbackHttpServer server;
    // The route is the export address, although the tool is given the edit address: it has to
    // build the one from the other. The lines end in CRLF here, and the last cell must still read
    // "Spielen" without a carriage return.
    server.Route("/spreadsheets/d/doc9/export", {200, "OK", "key,English,German\r\nPlay,Play,Spielen\r\n"});
    TestSupport::TempDir out;
    std::string sheet = server.BaseUrl() + "/spreadsheets/d/doc9/edit#gid=5";
    ToolRun run =
        RunTool("--sheet '" + sheet + "' --service " + server.BaseUrl() + " --out " + Quoted(out.Path()));
    ASSERT_EQ(run.code, 0) << run.output;
    auto config = ReadJson(out.Path() / "Localization.json");
    EXPECT_EQ(config["fields"]["spreadsheets"],
              nlohmann::ordered_json::parse(R"([{"_grid":"5","_table":"doc9"}])"));
    EXPECT_EQ(ReadJson(out.Path() / "Languages" / "German.json")["fields"]["translations"][0]["value"],
              "Spielen");

    // No route exists for this document, so the server answers 404 and the tool must pass the
    // status line on in its output.
    ToolRun missing = RunTool("--sheet '" + server.BaseUrl() + "/spreadsheets/d/gone/edit#gid=1' --service " +
                              server.BaseUrl() + " --out " + Quoted(out.Path()));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("HTTP/1.1 404 Not Found"), std::string::npos) << missing.output;
}

// Exit code 1 stands for input that cannot be read, 2 for a wrong command line, such as one naming
// no source.
TEST(TranslationTool, RefusesUnreadableInputAndBadUsage) {
    TestSupport::TempDir dir;
    EXPECT_EQ(RunTool("--csv " + Quoted(dir.Path() / "none.csv") + " --out " + Quoted(dir.Path())).code, 1);
    EXPECT_EQ(RunTool("--out " + Quoted(dir.Path())).code, 2);
    EXPECT_EQ(RunTool("--sheet x --out " + Quoted(dir.Path())).code, 2)
        << "a sheet needs the service's address";
}

} // namespace
