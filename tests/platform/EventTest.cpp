// An event's raise works on the handlers as they were when it began, whatever the handlers do to the event;
// outside a raise the list is changed in place.

#include "platform/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Delegate;
using Platform::Event;

// Handlers to bind, each logging its name and value before it touches the event, so the log gives
// the order of the calls. The event pointer must be set to the event being raised, as three of the
// handlers change it from inside their own call.
struct Recorder {
    Event<int>* event = nullptr;
    std::vector<std::string> calls;

    void First(int value) { calls.push_back("first " + std::to_string(value)); }
    void Second(int value) { calls.push_back("second " + std::to_string(value)); }
    void AddsSecond(int value) {
        calls.push_back("adds " + std::to_string(value));
        event->Add(Delegate<void(int)>::Bind<&Recorder::Second>(this));
    }
    void RemovesSecond(int value) {
        calls.push_back("removes " + std::to_string(value));
        // A delegate bound afresh to the same method and object equals the one added, so no handle
        // has to be kept for Remove.
        event->Remove(Delegate<void(int)>::Bind<&Recorder::Second>(this));
    }
    void Clears(int value) {
        calls.push_back("clears " + std::to_string(value));
        event->Clear();
    }
};

using Handler = Delegate<void(int)>;

TEST(EventTest, ChangesDuringARaiseShowFromTheNextRaiseOn) {
    Event<int> event;
    Recorder r{&event, {}};

    event.Add(Handler::Bind<&Recorder::AddsSecond>(&r));
    event.Raise(1);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"adds 1"})) << "a handler added during a raise waits";
    // Raise(1) has appended Second by now. Were AddsSecond still in the list, Raise(2) would log
    // "adds 2" and append Second once more.
    event.Remove(Handler::Bind<&Recorder::AddsSecond>(&r));
    r.calls.clear();
    event.Raise(2);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"second 2"}));

    event.Clear();
    // RemovesSecond goes first, so Second is taken out before its turn in raise 3 comes, and only
    // the list kept by that raise still calls it.
    event.Add(Handler::Bind<&Recorder::RemovesSecond>(&r));
    event.Add(Handler::Bind<&Recorder::Second>(&r));
    r.calls.clear();
    event.Raise(3);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"removes 3", "second 3"})) << "the raise keeps its list";
    r.calls.clear();
    event.Raise(4);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"removes 4"}));

    event.Clear();
    event.Add(Handler::Bind<&Recorder::Clears>(&r));
    event.Add(Handler::Bind<&Recorder::First>(&r));
    r.calls.clear();
    event.Raise(5);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"clears 5", "first 5"}));
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_EQ(event.Count(), 0u);
    r.calls.clear();
    event.Raise(6);
    EXPECT_TRUE(r.calls.empty());
}

TEST(EventTest, ACopySharesNoChangesWithTheOriginal) {
    Event<int> event;
    Recorder r{&event, {}};
    event.Add(Handler::Bind<&Recorder::First>(&r));
    Event<int> copy = event;
    // Only the copy gets Second and only the original is cleared, so Raise(1) logs nothing and
    // both entries carry the value 2.
    copy.Add(Handler::Bind<&Recorder::Second>(&r));
    event.Clear();
    event.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first 2", "second 2"}));
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_FALSE(event.HasHandlers());
}

} // namespace
