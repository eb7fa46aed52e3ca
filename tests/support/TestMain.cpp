// Test entry: the console stays quiet unless TARVO_TEST_ECHO is set, and every test starts from fresh
// process state.

#include "platform/Console.h"
#include "platform/Statics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FreshStatics : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { Platform::Statics::ResetAll(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Platform::Console::SetEcho(std::getenv("TARVO_TEST_ECHO") != nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
    return RUN_ALL_TESTS();
}
