/*
 * Follows session records from the first read, through changes in memory, to the text in the
 * preferences file. `Session<T>::Get` loads a record once and then returns the same live object;
 * suspending the application saves the loaded records and flushes them to disk. The tests place
 * stored text with `Store`, start the application with `Boot`, pause it with `Suspend` and read
 * the file with `OnDisk`. Others cover switching groups, stored text that can't be used in full,
 * and the binding of the provider that does the loading and saving.
 */
#include "framework/core/Session.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Preferences.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace Tarvo;
using Tarvo::Implementation::SessionProviderAsPreferences;

namespace SessionRecords {

struct LevelSession {
    int stars = 0;
    int attempts = 0;
    // The same visit serves loading and saving. The string is the member's name in the stored text
    // and the order of the calls is the order in which members are written, so renaming or
    // reordering here changes what the exact comparisons below expect.
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "stars", stars);
        Platform::Field(v, "attempts", attempts);
    }
};

struct ChapterSession {
    std::vector<LevelSession> levels;
    // The parentheses matter: they give 15 zeros, while braces around the same two numbers would
    // give a list of two elements.
    std::vector<int> tileImpressions = std::vector<int>(15, 0);
    bool isPresented = false;
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "levels", levels);
        Platform::Field(v, "tileImpressions", tileImpressions);
        Platform::Field(v, "isPresented", isPresented);
    }
};

struct GameSession {
    std::vector<ChapterSession> chapters;
    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "chapters", chapters); }
};

struct AudioOption {
    std::vector<bool> channelMuted = {false, false, false};
    float volume = 0.8f;
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "channelMuted", channelMuted);
        Platform::Field(v, "volume", volume);
    }
};

struct AdsSession {
    bool isPurchased = false;
    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "isPurchased", isPurchased); }
};

} // namespace SessionRecords

namespace {

using namespace SessionRecords;

class SessionTest : public testing::Test {
protected:
    // The provider is registered in an earlier startup stage than the one that initialises the
    // loop. The two frames at the end let the startup work finish before a test begins.
    void Boot(const std::function<void()>& beforeBoot = {}) {
        if (beforeBoot) {
            beforeBoot();
        }
        app.AddStartupHook(Platform::StartupStage::SubsystemRegistration,
                           "SessionProviderAsPreferences.Registration",
                           &SessionProviderAsPreferences::Registration);
        app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize", &Loop::Initialize);
        app.Boot("Main");
        app.RunFrames(2);
    }
    // The pause notice is followed by a frame, so whatever the pause sets off has run by the time
    // a test reads the file.
    void Suspend() {
        app.NotifyPause(true);
        app.RunFrame(1.0 / 60);
    }
    void Resume() {
        app.NotifyPause(false);
        app.RunFrame(1.0 / 60);
    }
    std::filesystem::path File() const { return dir.Path() / "preferences.json"; }
    // What the file on disk holds under the key; null when the key or the file is absent.
    nlohmann::json OnDisk(const std::string& key) const {
        // The file is read directly and not through `Preferences`, so a value that was set but
        // never flushed is not found here.
        std::ifstream in(File());
        if (!in) {
            return nullptr;
        }
        auto json = nlohmann::json::parse(in);
        return json.contains(key) ? json[key] : nlohmann::json();
    }
    void Store(const std::string& key, const std::string& text) {
        Platform::Preferences::SetString(key, text);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Platform::Preferences::Flush());
    }

    // The directory has to stay declared before the application: members are built in this order,
    // so its path exists when the options need it, and they are destroyed in reverse, so the
    // directory outlives the application.
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    TestSupport::ConsoleCapture console;
};

} // namespace

TEST_F(SessionTest, FirstLaunchStartsFromInitialValuesAndWritesOnlyAtSuspend) {
    Boot();
    GameSession& session = Session<GameSession>::Get();
    EXPECT_TRUE(session.chapters.empty());
    EXPECT_EQ(&Session<GameSession>::Get(), &session) << "one live record";
    app.RunFrames(3);
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before the first suspend";
    Suspend();
    // The key is the group, an underscore and the type name. The value on disk is itself a string
    // holding the record's text, so comparisons of this kind are exact down to member order and
    // spacing.
    EXPECT_EQ(OnDisk("general_GameSession"), "{\"chapters\":[]}");
}

TEST_F(SessionTest, GameSessionIsStoredByteForByte) {
    Boot();
    auto& session = Session<GameSession>::Get();
    // The new chapter starts with its initial values, so the 13 impressions not touched below must
    // still be written as zeros.
    session.chapters.resize(1);
    session.chapters[0].levels = {{3, 0}, {0, 0}};
    session.chapters[0].tileImpressions[0] = 2;
    session.chapters[0].tileImpressions[1] = 1;
    session.chapters[0].isPresented = true;
    Suspend();
    EXPECT_EQ(OnDisk("general_GameSession"),
              R"({"chapters":[{"levels":[{"stars":3,"attempts":0},{"stars":0,"attempts":0}],)"
              R"("tileImpressions":[2,1,0,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":true}]})");
}

TEST_F(SessionTest, StoredRecordsLoadAndMissingFieldsKeepTheirInitialValues) {
    // The level lacks "attempts", the chapter lacks "tileImpressions", and "later" belongs to no
    // field. The first two must keep 0 and the 15 zeros, and the last must be dropped without a
    // log line.
    Store("general_GameSession", R"({"chapters":[{"levels":[{"stars":2}],"isPresented":true,"later":7}]})");
    Store("general_AudioOption", R"({"channelMuted":[true]})");
    Boot();
    auto& game = Session<GameSession>::Get();
    ASSERT_EQ(game.chapters.size(), 1u);
    EXPECT_EQ(game.chapters[0].levels[0].stars, 2);
    EXPECT_EQ(game.chapters[0].levels[0].attempts, 0);
    EXPECT_EQ(game.chapters[0].tileImpressions, std::vector<int>(15, 0));
    EXPECT_TRUE(game.chapters[0].isPresented);
    auto& audio = Session<AudioOption>::Get();
    // A stored list replaces the initial one completely: the single entry is not filled up to the
    // three initial values.
    EXPECT_EQ(audio.channelMuted, std::vector<bool>{true});
    EXPECT_EQ(audio.volume, 0.8f);
    EXPECT_TRUE(console.Lines().empty()) << "unknown members of stored records are ignored silently";
}

TEST_F(SessionTest, EverySuspendWritesEveryLoadedRecordAndFlushes) {
    Boot();
    Session<AudioOption>::Get().channelMuted[1] = true;
    Session<GameSession>::Get();
    std::vector<std::string> order;
    // Added after both records were loaded, so their saving comes first. The handler notes the
    // audio text as it stands at its turn, which also gives one entry for each save.
    Service<ISessionProvider>::Instance().AddEventSave(Platform::Delegate<void()>(
        [&] { order.push_back(Platform::Preferences::GetString("general_AudioOption")); }));
    Suspend();
    const auto first = OnDisk("general_AudioOption");
    EXPECT_EQ(first, R"({"channelMuted":[false,true,false],"volume":0.8})");
    Resume();

    // Between the suspends the stored copy is spoiled and the file removed: the second suspend must write
    // and flush again although the record did not change.
    Platform::Preferences::SetString("general_AudioOption", "spoiled");
    std::filesystem::remove(File());
    Suspend();
    EXPECT_EQ(OnDisk("general_AudioOption"), first);
    EXPECT_EQ(OnDisk("general_GameSession"), "{\"chapters\":[]}");
    EXPECT_EQ(order.size(), 2u) << "one save per suspend";
    // At the second suspend the stored copy said "spoiled" until the audio record was written
    // again. Finding the proper text here shows that this happened before the handler was called.
    EXPECT_EQ(order.back(), first.get<std::string>())
        << "records are saved in the order they were first loaded";
    EXPECT_TRUE(OnDisk("general_AdsSession").is_null()) << "a record never loaded is never written";
}

TEST_F(SessionTest, QuittingWhilePausedSavesNoSecondTime) {
    Boot();
    // At least one record is loaded, so the suspend below has something to save.
    Session<AdsSession>::Get();
    int saves = 0;
    Service<ISessionProvider>::Instance().AddEventSave(Platform::Delegate<void()>([&] { ++saves; }));
    Suspend();
    EXPECT_EQ(saves, 1);
    app.Shutdown();
    EXPECT_EQ(saves, 1);
}

TEST_F(SessionTest, ChangeGroup) {
    Boot();
    Store("player2_AdsSession", R"({"isPurchased":true})");
    // "general" is the group in use from the start. Naming it again must neither load the record
    // nor write it.
    Session<AdsSession>::ChangeGroup("general");
    EXPECT_FALSE(Session<AdsSession>::IsLoaded()) << "the current group changes nothing";
    EXPECT_FALSE(Platform::Preferences::HasKey("general_AdsSession"));

    Session<AdsSession>::ChangeGroup("player2");
    EXPECT_FALSE(Platform::Preferences::HasKey("general_AdsSession"))
        << "nothing was loaded, nothing is saved";
    // Switching the group of a record that isn't loaded only changes the key for the next read, so
    // the value stored for "player2" is found here.
    EXPECT_TRUE(Session<AdsSession>::Get().isPurchased) << "the first Get reads the new group";

    AdsSession& old = Session<AdsSession>::Get();
    old.isPurchased = false;
    Session<AdsSession>::ChangeGroup("player3");
    // The old record is saved by the switch itself, before any suspend, and only into the
    // preferences in memory as far as this line checks.
    EXPECT_EQ(Platform::Preferences::GetString("player2_AdsSession"), R"({"isPurchased":false})")
        << "the old record is written under the old group";
    AdsSession& fresh = Session<AdsSession>::Get();
    // Nothing is stored for "player3", so this read gives a new object while the reference to the
    // old one stays usable.
    EXPECT_NE(&fresh, &old);
    // The two records get opposite values on purpose: if the old one were still saved at the
    // suspend, "player2" would read true on disk.
    old.isPurchased = true; // still a valid object, no longer saved
    fresh.isPurchased = false;
    Suspend();
    EXPECT_EQ(OnDisk("player3_AdsSession"), R"({"isPurchased":false})");
    EXPECT_EQ(OnDisk("player2_AdsSession"), R"({"isPurchased":false})");
}

TEST_F(SessionTest, UnreadableRecordIsKeptAsideAndTheGameGoesOn) {
    // The text stops after a comma inside an open list, so it can't be parsed at all and no part
    // of it can be used.
    const std::string broken = R"({"chapters":[{"levels":[{"stars":3},)";
    Store("general_GameSession", broken);
    Boot();
    auto& session = Session<GameSession>::Get();
    EXPECT_TRUE(session.chapters.empty()) << "initial values";
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].level, Platform::LogLevel::Error);
    const std::string& line = console.Lines()[0].text;
    // The reason given between the parentheses is left out of the comparison; only the text before
    // and after it is fixed.
    EXPECT_TRUE(
        line.starts_with("SessionProviderAsPreferences|The stored record 'general_GameSession' is not "
                         "readable ("))
        << line;
    EXPECT_TRUE(
        line.ends_with("); its text is kept under 'general_GameSession_unreadable' and the record starts "
                       "from its initial values"))
        << line;

    // The record is changed so that the next save writes a text different from both the broken one
    // and an empty record.
    session.chapters.resize(1);
    Suspend();
    EXPECT_EQ(OnDisk("general_GameSession_unreadable"), broken) << "the player's text survives";
    EXPECT_EQ(
        OnDisk("general_GameSession"),
        R"({"chapters":[{"levels":[],"tileImpressions":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":false}]})")
        << "the record is saved normally";
    Resume();
    // By now the record's own key holds readable text. Another save must not replace the copy kept
    // aside with it.
    Suspend();
    EXPECT_EQ(OnDisk("general_GameSession_unreadable"), broken) << "later saves leave it alone";
}

// Valid JSON of the wrong shape, or with a member given twice, is kept like an unreadable text, but only
// the part that is wrong starts from its initial value: one bad chapter costs no other chapter.
TEST_F(SessionTest, ARecordOfTheWrongShapeIsKeptAsideAndOnlyTheWrongPartStartsAfresh) {
    // An empty `fieldError` means that the reader itself reports nothing, so the provider's line
    // is the only one expected.
    struct Case {
        std::string stored;
        std::string fieldError; // the reader's line, after "Stored record 'general_GameSession': "
        std::string loaded;     // the record as the next save writes it
        std::string ending;     // the end of the provider's line
    };
    // The list of impressions has one entry here and 15 in a fresh chapter, so the saved text
    // shows which chapters were read and which started from their initial values.
    const std::string good =
        R"({"levels":[{"stars":3,"attempts":1}],"tileImpressions":[2],"isPresented":true})";
    const std::string fresh =
        R"({"levels":[],"tileImpressions":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":false})";
    const std::string wrongShape = "holds values of the wrong shape; its text is kept under "
                                   "'general_GameSession_unreadable' and only those values start from their "
                                   "initial values";
    // The damage reaches only as far as the wrong value. A wrong "chapters" empties the whole
    // list, while "lost" in the middle becomes a fresh chapter at index 1 and its neighbours stay
    // where they are. The text "3" is not turned into a number: that level gets 0 stars but keeps
    // its 1 attempt. With the member given twice the second list counts, and only the provider
    // reports it.
    const std::vector<Case> cases = {
        {R"({"chapters":{"0":)" + good + "}}", "field 'chapters' expects an array, found an object",
         R"({"chapters":[]})", wrongShape},
        {R"({"chapters":[)" + good + R"(,"lost",)" + good + "]}",
         "field 'chapters[1]' expects an object, found a string",
         "{\"chapters\":[" + good + "," + fresh + "," + good + "]}", wrongShape},
        {R"({"chapters":[{"levels":{"stars":3},"tileImpressions":[2],"isPresented":true},)" + good + "]}",
         "field 'chapters[0].levels' expects an array, found an object",
         R"({"chapters":[{"levels":[],"tileImpressions":[2],"isPresented":true},)" + good + "]}", wrongShape},
        {R"({"chapters":[{"levels":[{"stars":"3","attempts":1},{"stars":2,"attempts":0}]}]})",
         "field 'chapters[0].levels[0].stars' expects a 32-bit integer, found a string",
         R"({"chapters":[{"levels":[{"stars":0,"attempts":1},{"stars":2,"attempts":0}],"tileImpressions":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":false}]})",
         wrongShape},
        {R"({"chapters":[)" + good + "],\"chapters\":[" + fresh + "]}", "", R"({"chapters":[)" + fresh + "]}",
         "gives the member 'chapters' more than once; the last is used and its text is kept under "
         "'general_GameSession_unreadable'"},
    };
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the record and the copy kept aside by the case before, so that the copy found
        // below must come from this case.
        Platform::Preferences::DeleteAll();
        Store("general_GameSession", c.stored);
        console.Clear();
        auto& provider = Service<ISessionProvider>::Instance();
        // The provider is asked directly, so every case reads the stored text anew;
        // `Session<GameSession>::Get` would return its live record again after the first read.
        auto session = provider.Load<GameSession>("general", "GameSession");
        std::vector<std::string> errors;
        for (const auto& line : console.Lines()) {
            EXPECT_EQ(line.level, Platform::LogLevel::Error) << line.text;
            errors.push_back(line.text);
        }
        // A wrong shape gives two lines, first the reader's with the path of the field and then
        // the provider's. A repeated member gives only the second. The assertion stops the test
        // before a missing line is accessed.
        ASSERT_EQ(errors.size(), c.fieldError.empty() ? 1u : 2u);
        if (!c.fieldError.empty()) {
            EXPECT_EQ(errors[0], "Stored record 'general_GameSession': " + c.fieldError);
        }
        EXPECT_EQ(errors.back(),
                  "SessionProviderAsPreferences|The stored record 'general_GameSession' " + c.ending);
        EXPECT_EQ(Platform::Preferences::GetString("general_GameSession_unreadable"), c.stored);
        // Saving by hand shows what was loaded as text, without a suspend, so the result is read
        // from the preferences and not from the file.
        provider.Save("general", "GameSession", *session);
        EXPECT_EQ(Platform::Preferences::GetString("general_GameSession"), c.loaded);
    }
}

TEST(SessionRegistration, KeepsAProviderThatIsAlreadyBoundAndWithoutOneGetFails) {
    TestSupport::TempDir dir;
    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    // The inner handler checks the message and throws the same exception on, because the outer
    // check needs to see it to confirm its type.
    EXPECT_THROW(
        {
            try {
                (void)Session<AdsSession>::Get();
            } catch (const NotImplementedError& e) {
                EXPECT_STREQ(e.what(), "Service ISessionProvider not implemented");
                throw;
            }
        },
        NotImplementedError);

    auto own = std::make_shared<SessionProviderAsPreferences>();
    Service<ISessionProvider>::Bind(own);
    // Registration after a binding must leave that binding alone and not throw, so a provider
    // bound earlier stays the one in use.
    SessionProviderAsPreferences::Registration();
    EXPECT_EQ(&Service<ISessionProvider>::Instance(), own.get());
}

TEST(SessionRegistration, BindsThePreferencesProviderSharedByBothEntries) {
    TestSupport::TempDir dir;
    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    // Registration only sets up the binding. Reading the interface creates the provider, and
    // reading the class afterwards must give that same object and not a second one with separate
    // state.
    SessionProviderAsPreferences::Registration();
    EXPECT_FALSE(Service<SessionProviderAsPreferences>::IsInstantiated()) << "created lazily";
    auto& provider = Service<ISessionProvider>::Instance();
    EXPECT_EQ(&provider, &Service<SessionProviderAsPreferences>::Instance());
}
