// Process-wide state: made on first use, the same object until a reset, dropped (its destructor run) by the
// reset, made afresh by the next use.

#include "platform/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorded {
    explicit Recorded(std::string made = "default") : name(std::move(made)) {
        Log().push_back("made " + name);
    }
    ~Recorded() { Log().push_back("dropped " + name); }
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string name;
};

TEST(ProcessWideTest, MadeOnFirstUseKeptUntilTheResetAndMadeAfreshAfterIt) {
    Recorded::Log().clear();
    Platform::ProcessWide<Recorded> state;
    EXPECT_EQ(state.Find(), nullptr);

    Recorded& first = state.Get("first");
    EXPECT_EQ(&state.Get("ignored"), &first) << "later arguments make nothing";
    EXPECT_EQ(state.Find(), &first);
    EXPECT_EQ(first.name, "first");
    std::weak_ptr<Recorded> watched = state.Watch();

    Platform::Statics::ResetAll();
    EXPECT_EQ(state.Find(), nullptr);
    EXPECT_TRUE(watched.expired());

    EXPECT_EQ(state.Get().name, "default");
    Platform::Statics::ResetAll();
    EXPECT_EQ(Recorded::Log(),
              (std::vector<std::string>{"made first", "dropped first", "made default", "dropped default"}));
}

} // namespace
