/*
 * Sends analytics events to recording providers and checks their names, parameters, provider
 * filters, pooling and failure handling. An event made by Create counts as issued until it is
 * sent, either at once by one of the send methods or by the flush at the end of the frame, and
 * then returns to a pool. The next Create may hand out the same object, so a reference is good
 * only until its event is sent. The fixture boots an application with the loop installed, which
 * gives the tests that flush.
 */
#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Analytics/MockAnalytics.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Tarvo::Analytics;
using Tarvo::AnalyticsEvent;
using Tarvo::Service;

namespace {

// Remembers what it was given, as full name and values.
class Recorder final : public Tarvo::IAnalytic {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    std::string_view Name() const override { return _name; }
    // Copies the name and the count instead of keeping the event, which is reused after delivery.
    // Both failure switches act before anything is recorded, so the lists hold successful
    // deliveries only.
    void LogEvent(AnalyticsEvent& e) override {
        if (failing) {
            throw std::runtime_error("provider down");
        }
        if (fail) {
            fail();
        }
        names.push_back(e.GetFullEventName());
        sizes.push_back(e.EventData().size());
        // A null Services() means that no filter was set, so this notes whether the event arrived
        // with one.
        filtered.push_back(e.Services() != nullptr);
    }
    std::vector<std::string> names;
    std::vector<std::size_t> sizes;
    std::vector<bool> filtered;
    bool failing = false;
    std::function<void()> fail; // throws what a provider may throw

private:
    std::string _name;
};

class AnalyticsTest : public testing::Test {
protected:
    // The hook has to be added before Boot, which runs the start-up stages. Without the loop
    // nothing would flush unsent events at the end of a frame.
    AnalyticsTest() {
        app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize",
                           &Tarvo::Loop::Initialize);
        app.Boot("Main");
    }
    void SetUp() override {
        // A test whose name contains "OnlyProvider" runs with a single provider, so renaming a
        // test can change its setup. "SendOnlyReaches..." does not match.
        if (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find("OnlyProvider") ==
            std::string::npos) {
            analytics.Add(sdk);
        }
        // Added after sdk, and the failure tests rely on that order: an exception from sdk keeps
        // the event from reaching this provider.
        analytics.Add(other);
    }

    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    TestSupport::ConsoleCapture console;
    Analytics& analytics = Service<Analytics>::Instance();
    std::shared_ptr<Recorder> sdk = std::make_shared<Recorder>("Sdk");
    std::shared_ptr<Recorder> other = std::make_shared<Recorder>("Other");
};

TEST_F(AnalyticsTest, AnEventNotSentIsDeliveredOnceAtTheEndOfItsFrameAndPooledAgain) {
    app.RunFrame(1.0 / 60);
    // The event is left without a send call on purpose, so only the flush can deliver it.
    AnalyticsEvent::Create("Launched").Parameter("steps", 4);
    EXPECT_EQ(analytics.IssuedCount(), 1);
    EXPECT_TRUE(sdk->names.empty()) << "nothing is sent before the frame ends";
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(sdk->names, std::vector<std::string>{"Launched"});
    EXPECT_EQ(other->names, std::vector<std::string>{"Launched"});
    EXPECT_EQ(analytics.IssuedCount(), 0);
    // Three more frames would show a second delivery if the event had stayed in the issued list.
    app.RunFrames(3);
    EXPECT_EQ(sdk->names.size(), 1u) << "delivered once";
}

TEST_F(AnalyticsTest, ARecycledEventStartsWithOnlyItsNameAndNoFilter) {
    // Carries four values: the name, two subtypes and x. The reused object must come back with
    // one, the name.
    AnalyticsEvent& first = AnalyticsEvent::Create("game", "Level_1_1", "started").Parameter("x", 1.5);
    std::vector<std::string_view> without{"Sdk"};
    first.SendWithout(without);
    AnalyticsEvent& second = AnalyticsEvent::Create("Launched");
    // Only the addresses are compared. By now first refers to the new event.
    EXPECT_EQ(&second, &first) << "the pool gives the same object back";
    EXPECT_EQ(second.EventData().size(), 1u);
    EXPECT_EQ(second.Services(), nullptr);
    EXPECT_FALSE(second.IsExclusionList());
    second.Send();
    EXPECT_EQ(sdk->names, std::vector<std::string>{"Launched"});
    EXPECT_EQ(sdk->filtered, std::vector<bool>{false});
}

TEST_F(AnalyticsTest, SendWithoutSkipsTheNamedProviders) {
    std::vector<std::string_view> without{"Sdk"};
    AnalyticsEvent::Create("game", "Level_1_2", "victory").SendWithout(without);
    EXPECT_TRUE(sdk->names.empty());
    EXPECT_EQ(other->names, std::vector<std::string>{"game_Level_1_2_victory"});
    // No frame has run, so the event went back to the pool within the send call itself.
    EXPECT_EQ(analytics.IssuedCount(), 0);
}

TEST_F(AnalyticsTest, SendWithoutTheOnlyProviderReachesNobody) {
    std::vector<std::string_view> without{"Other"};
    AnalyticsEvent::Create("defeat").SendWithout(without);
    EXPECT_TRUE(other->names.empty());
    // An event that no provider receives still goes back to the pool.
    EXPECT_EQ(analytics.IssuedCount(), 0);
}

TEST_F(AnalyticsTest, SendOnlyReachesTheNamedProvidersAndAnEmptyListNobody) {
    // "Missing" matches no provider and is simply passed over.
    std::vector<std::string_view> only{"Other", "Missing"};
    AnalyticsEvent::Create("a").SendOnly(only);
    // An empty list is still a filter, one that lets nobody through. It differs from having no
    // filter, which reaches every provider.
    AnalyticsEvent::Create("b").SendOnly({});
    EXPECT_TRUE(sdk->names.empty());
    EXPECT_EQ(other->names, std::vector<std::string>{"a"});
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(other->names, std::vector<std::string>{"a"}) << "sent events are not flushed again";
}

TEST_F(AnalyticsTest, FullEventNames) {
    AnalyticsEvent& plain = AnalyticsEvent::Create("Launched");
    EXPECT_EQ(plain.GetFullEventName(), "Launched");
    AnalyticsEvent& gap = AnalyticsEvent::Create("name");
    gap.SetST1("one");
    gap.SetST3("three");
    // The second subtype was never set and is skipped without leaving a double underscore.
    EXPECT_EQ(gap.GetFullEventName(), "one_three_name");
    // The last argument is the event name and those before it are the subtypes, yet the full name
    // puts the subtypes first.
    AnalyticsEvent& full = AnalyticsEvent::Create("game", "Level_1_2", "moves", "out");
    EXPECT_EQ(full.GetFullEventName(), "game_Level_1_2_moves_out");
    EXPECT_EQ(full.ST2(), "Level_1_2");
    EXPECT_EQ(full.EventName(), "out");
    EXPECT_EQ(full.EventData()[0].key, "name") << "the name comes first, then the subtypes in order";
    EXPECT_EQ(full.EventData()[3].key, "ST3");
}

TEST_F(AnalyticsTest, BadParametersAreLoggedAndLeftOut) {
    // A rejected parameter is logged and the chain goes on, so one bad value does not lose the
    // event.
    AnalyticsEvent& e = AnalyticsEvent::Create("e").Parameter("empty", "").Parameter("missing", nullptr);
    e.Parameter("count", 3)
        .Parameter("count", 5)
        .Parameter("big", std::int64_t{1} << 40)
        .Parameter("on", true);
    e.Parameter("share", 0.25f);
    EXPECT_TRUE(console.Contains(
        Platform::LogLevel::Error,
        "[AnalyticsEvent] String parameter can't be empty. Parameter empty won't be added."));
    EXPECT_TRUE(
        console.Contains(Platform::LogLevel::Error,
                         "[AnalyticsEvent] Parameter can't be null. Parameter missing won't be added."));
    // The five are name, count, big, on and share. Setting count again keeps its place at index 1,
    // and the 40-bit shift needs the 64-bit type.
    ASSERT_EQ(e.EventData().size(), 5u);
    EXPECT_EQ(std::get<std::int32_t>(e.EventData()[1].value), 5) << "a second value replaces the first";
    // 0.25 has an exact binary form, so widening the float changes nothing and exact comparison
    // works.
    EXPECT_EQ(std::get<double>(e.EventData()[4].value), 0.25) << "a float is kept as a double";
}

TEST_F(AnalyticsTest, AnEmptyNameFailsAndTakesNoEvent) {
    EXPECT_THROW(AnalyticsEvent::Create(""), std::invalid_argument);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error,
                                 "[AnalyticsEvent] Event name can't be null or empty value"));
    // The name is checked before an event is taken, so a failed Create leaves nothing for the
    // flush.
    EXPECT_EQ(analytics.IssuedCount(), 0);
}

TEST_F(AnalyticsTest, MockAnalyticsWritesTheEventToTheLog) {
    analytics.Add(std::make_shared<Tarvo::MockAnalytics>());
    AnalyticsEvent::Create("game", "Level_1_1", "started")
        .Parameter("steps", 30)
        .Parameter("won", false)
        .Send();
    // Values follow the order of EventData: name, subtypes, then parameters as they were added.
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Log,
                                 "Analytics|Event: game_Level_1_1_started; Values: name=started;ST1=game;"
                                 "ST2=Level_1_1;steps=30;won=False;"));
    AnalyticsEvent::Create("Launched").Send();
    // The text of the first event must not precede this one, which would happen if the log line
    // were built on top of the last.
    EXPECT_TRUE(console.Contains("Event: Launched; Values: name=Launched;"))
        << "the builder starts empty again";
}

TEST_F(AnalyticsTest, AFailingProviderReachesTheSenderAndDoesNotRepeatTheEvent) {
    sdk->failing = true;
    // A direct send passes the provider's exception to its caller, and the event still returns to
    // the pool.
    EXPECT_THROW(AnalyticsEvent::Create("now").Send(), std::runtime_error);
    EXPECT_EQ(analytics.IssuedCount(), 0) << "the event is not left to be sent again";
    AnalyticsEvent::Create("first");
    AnalyticsEvent::Create("second");
    // In the flush there is no caller to tell, so the exception is logged and the second event
    // still gets its turn.
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(console.Contains("provider down")) << "the flush logs the failure";
    EXPECT_EQ(analytics.IssuedCount(), 0) << "the flush goes on with the next event";
    sdk->failing = false;
    app.RunFrame(1.0 / 60);
    // The provider works again during this frame, so an empty list proves that the failed events
    // were dropped and not kept for a retry.
    EXPECT_TRUE(sdk->names.empty());
}

TEST_F(AnalyticsTest, TheFlushGoesOnWhateverAProviderThrows) {
    // The second case throws an int, which no handler for std::exception can catch, so the flush
    // needs a catch-all and a fixed text.
    const std::pair<std::function<void()>, const char*> failures[] = {
        {[] { throw std::logic_error("bad event"); }, "logic_error: bad event"},
        {[] { throw 42; }, "Analytics|A provider failed with a value that is no exception"},
    };
    for (const auto& [fail, line] : failures) {
        SCOPED_TRACE(line);
        // Captured lines pile up across the cases, so the console is cleared to let the count
        // below cover one case.
        console.Clear();
        other->names.clear();
        sdk->fail = fail;
        AnalyticsEvent::Create("first");
        AnalyticsEvent::Create("second");
        app.RunFrame(1.0 / 60);
        // Two events each fail once at sdk, which gives exactly two matching lines.
        EXPECT_EQ(console.Count(line), 2u) << "one line per failed event";
        EXPECT_EQ(analytics.IssuedCount(), 0) << "every event of the frame was sent and pooled again";
        EXPECT_TRUE(other->names.empty()) << "a provider after the failing one is not reached for that event";
    }
}

} // namespace
