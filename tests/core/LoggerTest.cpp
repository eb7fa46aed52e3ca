/*
 * Checks a logger that is reached through static calls and split by owner type, reading the
 * written lines back from a console capture as text and level. The allowed flags answer the
 * Is...Allowed questions but do not hold back a write. Flags and bound logger belong to the owner
 * type and nothing here sets them back, so the order of the tests matters: the default flags are
 * checked first and the logger is replaced last.
 */
#include "framework/core/Logger.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Tarvo;
using Platform::LogLevel;

namespace CoreTests {
namespace {

// Empty types that serve as owners. The prefix is the bare type name without its namespaces, and
// the unnamed namespace gives this file loggers that no other file shares.
class AdsMediator {};
class Analytics {};

TEST(LoggerTest, LinesCarryTheOwnersNameAndDebugIsWrittenEvenWhenNotAllowed) {
    TestSupport::ConsoleCapture console;
    EXPECT_FALSE(Logger<AdsMediator>::IsDebugAllowed()) << "the default is Normal";
    EXPECT_TRUE(Logger<AdsMediator>::IsInfoAllowed());
    Logger<AdsMediator>::Debug("a");
    Logger<AdsMediator>::Info("b");
    Logger<AdsMediator>::Warning("c");
    Logger<AdsMediator>::Error("d");
    // Four calls give four lines although Debug is not allowed by default. A caller that wants to
    // save the work of building a message has to ask IsDebugAllowed itself.
    ASSERT_EQ(console.Lines().size(), 4u);
    EXPECT_EQ(console.Lines()[0].text, "AdsMediator|a");
    EXPECT_EQ(console.Lines()[0].level, LogLevel::Log);
    EXPECT_EQ(console.Lines()[1].level, LogLevel::Log);
    EXPECT_EQ(console.Lines()[2].text, "AdsMediator|c");
    EXPECT_EQ(console.Lines()[2].level, LogLevel::Warning);
    EXPECT_EQ(console.Lines()[3].level, LogLevel::Error);
}

TEST(LoggerTest, SwitchesFollowTheFlagsAndOwnersAreIndependent) {
    struct Case {
        LogType allowed;
        bool debug, info, warning, error;
    };
    // The flags combine as bits: Debug | Error answers true, false, false, true. Important covers
    // warnings and errors but not info.
    for (const Case& c :
         {Case{LogType::Important, false, false, true, true},
          Case{LogType::Disable, false, false, false, false}, Case{LogType::All, true, true, true, true},
          Case{LogType::Debug | LogType::Error, true, false, false, true}}) {
        Logger<AdsMediator>::SetAllowed(c.allowed);
        EXPECT_EQ(Logger<AdsMediator>::IsDebugAllowed(), c.debug);
        EXPECT_EQ(Logger<AdsMediator>::IsInfoAllowed(), c.info);
        EXPECT_EQ(Logger<AdsMediator>::IsWarningAllowed(), c.warning);
        EXPECT_EQ(Logger<AdsMediator>::IsErrorAllowed(), c.error);
        // Asked again after each change to the other owner; Analytics keeps its default of debug
        // off and info on.
        EXPECT_FALSE(Logger<Analytics>::IsDebugAllowed());
        EXPECT_TRUE(Logger<Analytics>::IsInfoAllowed());
    }
    TestSupport::ConsoleCapture console;
    Logger<AdsMediator>::SetAllowed(LogType::Disable);
    Logger<AdsMediator>::Info("still written");
    Logger<Analytics>::Info("other");
    EXPECT_TRUE(console.Contains("AdsMediator|still written"));
    EXPECT_TRUE(console.Contains("Analytics|other"));
}

TEST(LoggerTest, ExceptionsGoToTheExceptionOutputWithoutPrefix) {
    TestSupport::ConsoleCapture console;
    Logger<AdsMediator>::Error(std::runtime_error("boom"));
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].level, LogLevel::Exception);
    EXPECT_EQ(console.Lines()[0].text.find("AdsMediator"), std::string::npos);
    EXPECT_NE(console.Lines()[0].text.find("boom"), std::string::npos);
}

class RecordingLogger final : public ILogger {
public:
    bool IsDebugAllowed() const override { return true; }
    bool IsInfoAllowed() const override { return true; }
    bool IsWarningAllowed() const override { return true; }
    bool IsErrorAllowed() const override { return true; }
    void Debug(std::string_view m) override { lines.emplace_back(m); }
    void Info(std::string_view m) override { lines.emplace_back(m); }
    void Warning(std::string_view m) override { lines.emplace_back(m); }
    void Error(std::string_view m) override { lines.emplace_back(m); }
    void Error(const std::exception& e) override { lines.emplace_back(e.what()); }
    void SetAllowed(LogType) override {}
    // Holds copies of the text, since a string_view may not outlive the call that passed it.
    std::vector<std::string> lines;
};

TEST(LoggerTest, BindReplacesALoggerAlreadyCreated) {
    Logger<Analytics>::Info("first");
    auto recording = std::make_shared<RecordingLogger>();
    Logger<Analytics>::Bind(recording);
    TestSupport::ConsoleCapture console;
    Logger<Analytics>::Info("second");
    // The text arrives without "Analytics|", so the prefix is added by the default logger and not
    // by the static call.
    EXPECT_EQ(recording->lines, std::vector<std::string>{"second"});
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_TRUE(Logger<Analytics>::IsDebugAllowed());
}

} // namespace
} // namespace CoreTests
