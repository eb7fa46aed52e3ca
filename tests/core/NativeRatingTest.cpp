/*
 * Tests the rating flow with a scripted review service and an address opener that logs instead of
 * opening. A review object asks for a ticket when it is made; Open then shows the review sheet if
 * the ticket has come and otherwise goes to the store. Addresses, completion callbacks and the
 * rated event go to one log, so its order shows the path taken. The flows are routines on the
 * loop, so time passes for them only through the frames the test runs, and frame lengths are
 * chosen around the 0.2 s and 1 s limits.
 */
#include "framework/core/Rating/NativeRating.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Rating/AndroidPlatformReview.h"
#include "framework/core/Rating/EditorPlatformReview.h"
#include "platform/Device.h"
#include "platform/PlatformTypes.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Platform::ReviewErrorCode;
using Tarvo::AndroidPlatformReview;
using Tarvo::NativeRating;

namespace {

// A review service whose answers the test gives, frame by frame.
class ScriptedReviewService final : public Platform::IReviewService {
public:
    // The operation is kept so that the test can finish it later. The request is made while the
    // review object is constructed, so it can be used right after MakeReview.
    std::shared_ptr<Platform::ReviewRequestOperation> RequestReviewFlow() override {
        request = std::make_shared<Platform::ReviewRequestOperation>();
        return request;
    }
    std::shared_ptr<Platform::ReviewOperation>
    LaunchReviewFlow(std::shared_ptr<Platform::ReviewInfo> info) override {
        // Each launch gets its own operation, which stays open until the test completes it; two
        // opens in a row can thus be answered separately.
        launchedWith = std::move(info);
        launches.push_back(std::make_shared<Platform::ReviewOperation>());
        return launches.back();
    }
    // Needs an earlier RequestReviewFlow, as it completes the operation stored there. The review
    // object takes up the ticket in the next frame.
    void GrantTicket() { request->Complete(std::make_shared<Platform::ReviewInfo>()); }

    std::shared_ptr<Platform::ReviewRequestOperation> request;
    std::vector<std::shared_ptr<Platform::ReviewOperation>> launches;
    std::shared_ptr<Platform::ReviewInfo> launchedWith;
};

class NativeRatingTest : public testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    // The types and the Loop hook are in place before Boot, because Boot runs the startup stages
    // and the flows need an initialized loop. The package identifier set afterwards becomes the id
    // in the store addresses.
    NativeRatingTest() {
        Platform::RegisterTypes();
        Tarvo::RegisterTypes();
        app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize",
                           &Tarvo::Loop::Initialize);
        app.Boot("Main");
        Platform::Device::SetPackageIdentifier("com.example.memory");
        // Returning true tells the caller that the address was opened, so no fallback is tried.
        // Tests of a refusal put in an opener of their own.
        Platform::Device::SetUrlOpener([this](const std::string& url) {
            log.push_back("open " + url);
            return true;
        });
        NativeRating::EventRated().Add(Platform::Delegate<void()>(this, [this] { log.push_back("rated"); }));
    }

    // A review object with the scripted service; the service stays reachable through `service`.
    std::unique_ptr<AndroidPlatformReview> MakeReview() {
        auto client = std::make_unique<ScriptedReviewService>();
        service = client.get();
        return std::make_unique<AndroidPlatformReview>(std::move(client));
    }

    // The text is copied into the action, since the flow calls it frames after this function has
    // returned.
    NativeRating::Action Completed(std::string what = "complete") {
        return [this, what] { log.push_back(what); };
    }

    // The members are built in this order and destroyed in reverse: the directory must exist
    // before the application takes its path, and the log outlives the application whose callbacks
    // write to it.
    TestSupport::TempDir dir;
    std::vector<std::string> log;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    TestSupport::ConsoleCapture console;
    ScriptedReviewService* service = nullptr;
    const std::string storeApp = "open market://details?id=com.example.memory";
};

TEST_F(NativeRatingTest, OpenBeforeTheTicketArrivesGoesToTheStoreAndCompletesAfterAFifthOfASecond) {
    auto review = MakeReview();
    app.RunFrame(Frame);
    review->Open(Completed());
    EXPECT_TRUE(service->launches.empty()) << "no launch without a ticket";
    EXPECT_EQ(log, std::vector<std::string>{storeApp});
    app.RunFrame(0.1);
    EXPECT_EQ(log.size(), 1u) << "the flow waits 0.2 s";
    // The two frames add up to 0.25 s, past the 0.2 s wait. The callback runs before the rated
    // event, and the kept routine is cleared.
    app.RunFrame(0.15);
    EXPECT_EQ(log, (std::vector<std::string>{storeApp, "complete", "rated"}));
    EXPECT_FALSE(review->Process().IsValid());
}

TEST_F(NativeRatingTest, ASheetShownForASecondOrMoreCompletesWithoutTheStore) {
    auto review = MakeReview();
    service->GrantTicket();
    app.RunFrame(Frame);
    ASSERT_TRUE(review->HasTicket());
    EXPECT_FALSE(review->Process().IsValid()) << "the preparation is over";
    review->Open(Completed());
    ASSERT_EQ(service->launches.size(), 1u);
    // The service answers at once, but the flow notices it in the next frame. The length of that
    // frame therefore stands for the time the sheet was shown: 1.0 s just reaches the limit, so
    // the store is left out.
    service->launches[0]->Complete(ReviewErrorCode::NoError);
    app.RunFrame(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "rated"}));
}

TEST_F(NativeRatingTest, ASheetClosedAfter999MillisecondsAlsoOpensTheStore) {
    auto review = MakeReview();
    service->GrantTicket();
    app.RunFrame(Frame);
    review->Open(Completed());
    service->launches[0]->Complete(ReviewErrorCode::NoError);
    app.RunFrame(0.999);
    EXPECT_EQ(log, std::vector<std::string>{storeApp});
    // 15 frames of 1/60 s make 0.25 s, enough for the 0.2 s wait that follows a visit to the
    // store.
    app.RunFrames(15, Frame);
    EXPECT_EQ(log, (std::vector<std::string>{storeApp, "complete", "rated"}));
    EXPECT_FALSE(console.Contains(Platform::LogLevel::Error, "")) << "a quick close is no error";
}

TEST_F(NativeRatingTest, ServiceErrorsAreLoggedByNameAndTheStoreIsOpened) {
    auto review = MakeReview();
    service->request->Complete(ReviewErrorCode::RequestFailed);
    app.RunFrame(Frame);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error, "RequestFailed"));
    EXPECT_FALSE(review->HasTicket());
    EXPECT_TRUE(review->Process().IsValid()) << "a failed preparation leaves the kept routine as it was";
    review->Open(Completed());
    EXPECT_EQ(log, std::vector<std::string>{storeApp});

    // The first flow is still in its 0.2 s wait when the second begins. The 1.5 s frame ends the
    // first, giving "complete" and "rated", and then sends the second to the store. The failed
    // launch leads there even though more than a second has passed; the 20 frames cover its wait.
    auto second = MakeReview();
    service->GrantTicket();
    app.RunFrame(Frame);
    second->Open(Completed("second"));
    service->launches[0]->Complete(ReviewErrorCode::LaunchFailed);
    app.RunFrame(1.5);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error, "LaunchFailed"));
    app.RunFrames(20, Frame);
    EXPECT_EQ(log, (std::vector<std::string>{storeApp, "complete", "rated", storeApp, "second", "rated"}));
}

TEST_F(NativeRatingTest, TwoOpensInARowBothComplete) {
    auto review = MakeReview();
    service->GrantTicket();
    app.RunFrame(Frame);
    review->Open(Completed("first"));
    // Kept for the comparison below. Being replaced as the kept routine does not stop the first
    // flow, which still completes, and the one granted ticket serves both opens.
    Platform::Routine first = review->Process();
    review->Open(Completed("second"));
    EXPECT_FALSE(review->Process() == first) << "the second replaces the kept routine";
    for (auto& launch : service->launches) {
        launch->Complete(ReviewErrorCode::NoError);
    }
    app.RunFrame(1.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "rated", "second", "rated"}));
    EXPECT_FALSE(review->Process().IsValid());
}

TEST_F(NativeRatingTest, DisposeStopsTheFlowWithoutCompletion) {
    auto review = MakeReview();
    app.RunFrame(Frame);
    review->Open(Completed("first"));
    review->Open(Completed("second"));
    review->Dispose();
    // 30 frames are half a second, well past the 0.2 s after which both flows would have
    // completed. Dispose therefore also reaches the first flow, which the second had replaced as
    // the kept routine.
    app.RunFrames(30, Frame);
    EXPECT_EQ(log, (std::vector<std::string>{storeApp, storeApp})) << "neither flow completes";
    review.reset();
    // Runs the loop on after the object is gone, to show that no routine left behind resumes into
    // it.
    app.RunFrames(3, Frame);
}

TEST_F(NativeRatingTest, TheDesktopReviewServiceIsNotAvailable) {
    // Made without a service of the test's own, so it uses the platform's, which answers
    // NotAvailable on a desktop.
    AndroidPlatformReview review;
    app.RunFrame(Frame);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Error, "NotAvailable"));
    review.Open(Completed());
    app.RunFrame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{storeApp, "complete", "rated"}));
}

TEST_F(NativeRatingTest, TheDeviceImplementationFallsBackToTheStoresWebPageAndSaysWhenNoneOpens) {
    struct Case {
        const char* name;
        bool storeApp; // the device has a store app that takes the market address
        bool browser;  // a web page can be opened
        std::vector<std::string> opened;
        bool unavailable;
    };
    const std::string webPage = "https://store.example/store/apps/details?id=com.example.memory";
    const Case cases[] = {
        {"a phone", true, true, {storeApp}, false},
        {"a desktop", false, true, {storeApp + " (refused)", "open " + webPage}, false},
        {"nothing opens", false, false, {storeApp + " (refused)", "open " + webPage + " (refused)"}, true},
    };
    // The market address is tried first and the web page follows only after a refusal. The desktop
    // row thus expects two addresses and no complaint, while the last row sees both refused and
    // reports the store page as unavailable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Platform::Device::SetUrlOpener([this, c](const std::string& url) {
            // rfind with position 0 looks at the start of the text alone, so this is a prefix test
            // that tells the market address from the web address.
            const bool opens = url.rfind("market:", 0) == 0 ? c.storeApp : c.browser;
            log.push_back("open " + url + (opens ? "" : " (refused)"));
            return opens;
        });
        std::unique_ptr<NativeRating> rating = NativeRating::Create();
        ASSERT_NE(dynamic_cast<AndroidPlatformReview*>(rating.get()), nullptr) << "the device implementation";
        app.RunFrame(Frame); // the desktop's review service answers NotAvailable
        // Still false here in the last row too: it takes an Open in which both addresses are
        // refused to set it.
        EXPECT_FALSE(rating->StorePageUnavailable());
        rating->Open(Completed());
        app.RunFrame(0.25);
        std::vector<std::string> expected = c.opened;
        expected.insert(expected.end(), {"complete", "rated"});
        EXPECT_EQ(log, expected) << "the flow completes whatever opened";
        EXPECT_EQ(rating->StorePageUnavailable(), c.unavailable);
    }
}

TEST_F(NativeRatingTest, TheEditorSubstituteOpensOnlyTheStoresWebPage) {
    Tarvo::EditorPlatformReview rating;
    // No frame is run in this test: the substitute opens the page, calls back and raises the rated
    // event inside Open.
    rating.Open(Completed());
    EXPECT_EQ(log,
              (std::vector<std::string>{"open https://store.example/store/apps/details?id=com.example.memory",
                                        "complete", "rated"}));
    EXPECT_FALSE(rating.StorePageUnavailable());
    Platform::Device::SetUrlOpener([](const std::string&) { return false; });
    rating.Open(nullptr);
    EXPECT_EQ(log.back(), "rated") << "an empty onComplete is allowed";
    EXPECT_TRUE(rating.StorePageUnavailable());
}

} // namespace
