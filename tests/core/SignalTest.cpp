/*
 * Runs signals and the object pool through short scenarios and compares a log of calls, or the
 * captured console lines, with an exact expected sequence. Listeners append to a vector owned by
 * the test, so one comparison checks which handlers ran, in what order and how often. Several
 * tests pin the same rule from different sides: a running dispatch works on the listener list as
 * it stood at its start, and changes to the list count from the next dispatch. Pools and logger
 * permissions are reached through static functions, so unlike the logs they are not local to a
 * test.
 */
#include "framework/core/Signal.h"
#include "framework/core/ClassPool.h"
#include "framework/core/Logger.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Tarvo;

namespace CoreTests {
namespace {

// The log is borrowed and must outlive the calls. It may be null as long as no handler runs, which
// the type-name test relies on.
struct Listener {
    std::vector<std::string>* log;
    std::string tag;
    // Tag and value are joined, so "a" receiving 5 leaves "a5" and an entry shows both who ran and
    // with what.
    void OnSignal(int value) { log->push_back(tag + std::to_string(value)); }
    void OnPlain() { log->push_back(tag); }
};

using IntSignal = Signal<int>;

TEST(SignalTest, ListenersRunInOrderAndAFailingOneIsLoggedWithoutStoppingTheOthers) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener c{&log, "c"};
    IntSignal signal;
    signal.AddListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a));
    signal.AddListener({&signal, [](int) { throw std::runtime_error("listener broke"); }});
    signal.AddListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&c));
    // Capturing starts after the listeners are added, so the expected line can only come from the
    // dispatch.
    TestSupport::ConsoleCapture console;
    signal.Dispatch(5);
    // "c5" proves that the loop went on past the throwing handler, which sits between the two.
    EXPECT_EQ(log, (std::vector<std::string>{"a5", "c5"}));
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Exception, "listener broke"));
}

TEST(SignalTest, AHandlerAddedTwiceWarnsAndRunsTwiceAndOneRemoveLeavesOneCopy) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    IntSignal signal;
    TestSupport::ConsoleCapture console;
    signal.AddListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a));
    // The first add must be silent, otherwise the single line counted below could not be pinned on
    // the duplicate.
    EXPECT_TRUE(console.Lines().empty());
    signal.AddListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a));
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].text, "Handler OnSignal already exist");
    EXPECT_EQ(console.Lines()[0].level, Platform::LogLevel::Warning);
    signal.Dispatch(1);
    // The handler is built anew here, so removal has to match by method and object, not by the
    // identity of the added handler.
    signal.RemoveListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a));
    signal.Dispatch(2);
    signal.RemoveListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a));
    signal.RemoveListener(IntSignal::Handler::Bind<&Listener::OnSignal>(&a)); // not present: silent
    signal.Dispatch(3);
    // Two copies answer dispatch 1, the one left after a removal answers dispatch 2, and none is
    // left for dispatch 3.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(SignalTest, ListenersChangingTheListDuringADispatchTakeEffectFromTheNextOne) {
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Listener after{&log, "after"};
    Signal<> signal;
    // Declared before it is assigned because the lambda must name it; capturing by reference lets
    // the lambda see the finished handler when it runs.
    Signal<>::Handler self;
    self = Signal<>::Handler(&log, [&] {
        log.push_back("self");
        signal.RemoveListener(self);
        signal.AddListener(Signal<>::Handler::Bind<&Listener::OnPlain>(&late));
    });
    signal.AddListener(self);
    signal.AddListener(Signal<>::Handler::Bind<&Listener::OnPlain>(&after));
    signal.Dispatch();
    // Walking the live list would fail here: removing "self" and adding "late" turns it into
    // after, late, so stepping to the second slot would run "late" and skip "after".
    EXPECT_EQ(log, (std::vector<std::string>{"self", "after"}));
    log.clear();
    signal.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"after", "late"}));
}

TEST(SignalTest, ARemovedLaterListenerIsStillCalledByTheRunningDispatch) {
    std::vector<std::string> log;
    Listener victim{&log, "victim"};
    Signal<> signal;
    signal.AddListener(
        {&log, [&] { signal.RemoveListener(Signal<>::Handler::Bind<&Listener::OnPlain>(&victim)); }});
    signal.AddListener(Signal<>::Handler::Bind<&Listener::OnPlain>(&victim));
    signal.Dispatch();
    signal.Dispatch();
    // The first listener logs nothing. The one entry comes from the first dispatch, which had
    // already taken "victim" into its list; the second dispatch no longer finds it.
    EXPECT_EQ(log, std::vector<std::string>{"victim"});
}

TEST(SignalTest, ANestedDispatchUsesItsOwnSnapshotAndTheOuterOneContinues) {
    std::vector<std::string> log;
    Signal<int, std::string> signal;
    signal.AddListener({&log, [&](int depth, std::string tag) {
                            log.push_back("first" + std::to_string(depth) + tag);
                            // Ends the recursion: dispatches run at depths 1, 2 and 3.
                            if (depth < 3) {
                                signal.Dispatch(depth + 1, tag);
                            }
                        }});
    signal.AddListener(
        {&signal, [&](int depth, std::string) { log.push_back("second" + std::to_string(depth)); }});
    signal.Dispatch(1, "x");
    // Each first listener dispatches the next depth before it returns, so the second listeners run
    // while the calls unwind, deepest first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"first1x", "first2x", "first3x", "second3", "second2", "second1"}));
    using Pool = ClassPool<Signal<int, std::string>::Snapshot>;
    // At depth 3 three dispatches are open at once, each holding a snapshot, so at least three
    // must be back in the pool afterwards.
    EXPECT_GE(Pool::Count(), 3) << "every snapshot went back to the pool";
}

TEST(SignalTest, ADispatchWithoutListenersOnlyWritesTheDebugLineWhenAllowed) {
    Signal<int, int, int, int> signal;
    TestSupport::ConsoleCapture console;
    signal.Dispatch(1, 2, 3, 4);
    EXPECT_TRUE(console.Lines().empty()) << "debug is off by default";
    Logger<ILogger>::SetAllowed(LogType::All);
    signal.Dispatch(1, 2, 3, 4);
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].text, "ILogger|Signal Signal<int, int, int, int> is dispatched");
}

// Inherits its dispatch unchanged, yet the debug line has to give this name and not that of the
// base.
struct VictorySignal final : Signal<> {};

TEST(SignalTest, TheDebugLineNamesTheSignalsTypeWithItsArguments) {
    Logger<ILogger>::SetAllowed(LogType::All);
    Signal<> plain;
    Signal<const std::string&, Listener&> withArguments;
    Signal<std::vector<int>> ofVector;
    VictorySignal named;
    std::string text = "x";
    Listener listener{nullptr, ""};
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { plain.Dispatch(); }, "ILogger|Signal Signal<> is dispatched"},
        {[&] { withArguments.Dispatch(text, listener); },
         "ILogger|Signal Signal<string const&, Listener&> is dispatched"},
        {[&] { ofVector.Dispatch({}); }, "ILogger|Signal Signal<vector<int>> is dispatched"},
        {[&] { named.Dispatch(); }, "ILogger|Signal VictorySignal is dispatched"},
    };
    for (const auto& [dispatch, line] : cases) {
        // A fresh capture for each case keeps the count at one line.
        TestSupport::ConsoleCapture console;
        dispatch();
        ASSERT_EQ(console.Lines().size(), 1u) << line;
        EXPECT_EQ(console.Lines()[0].text, line);
    }
}

TEST(ClassPoolTest, PullReturnsTheLastPushedAndAnEmptyPoolMakesNewObjects) {
    ClassPool<std::string>::Initialize(2);
    EXPECT_EQ(ClassPool<std::string>::Count(), 2);
    auto first = ClassPool<std::string>::Pull();
    auto second = ClassPool<std::string>::Pull();
    // The pool held two objects, so this third pull finds it empty and must still return a usable
    // one.
    auto extra = ClassPool<std::string>::Pull();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(ClassPool<std::string>::Count(), 0);
    *extra = "extra";
    // The address is noted before the push moves ownership away, so the last pull can be
    // recognised as the same object.
    std::string* raw = extra.get();
    ClassPool<std::string>::Push(std::move(first));
    ClassPool<std::string>::Push(std::move(second));
    ClassPool<std::string>::Push(std::move(extra));
    EXPECT_EQ(ClassPool<std::string>::Capacity(), 3) << "a full pool grows by one";
    EXPECT_EQ(ClassPool<std::string>::Pull().get(), raw);
}

} // namespace
} // namespace CoreTests
