#pragma once
// The in-app review of the device's store: a review ticket is requested at construction; Open launches the
// review sheet with it. A sheet that cannot be shown, or that the service closes in under a second (so it
// evidently never appeared), sends the player to the app's page in the store app instead, or, where there
// is no store app, to its page on the store's web site.

#include "framework/core/Rating/NativeRating.h"
#include "platform/Routine.h"
#include "platform/sdk/Review.h"

#include <memory>
#include <vector>

namespace Tarvo {

class AndroidPlatformReview final : public NativeRating {
public:
    static constexpr const char* StoreAppLink = "market://details?id=";
    static constexpr long MinimumSheetMilliseconds = 1000;

    explicit AndroidPlatformReview(
        std::unique_ptr<Platform::IReviewService> client = Platform::ReviewService::Create());
    ~AndroidPlatformReview() override;
    AndroidPlatformReview(const AndroidPlatformReview&) = delete;
    AndroidPlatformReview& operator=(const AndroidPlatformReview&) = delete;

    void Open(Action onComplete) override;
    void Dispose() override;

    [[nodiscard]] bool HasTicket() const noexcept { return _reviewInfo != nullptr; }
    [[nodiscard]] const Platform::Routine& Process() const noexcept { return _process; }

private:
    // Each routine is given its own identity (not a handle, which would keep its frame alive), to tell at its
    // end whether it is still the kept one.
    Platform::Routine Prepare(std::shared_ptr<const void*> self);
    Platform::Routine Show(std::shared_ptr<const void*> self, Action onComplete);
    void Start(Platform::Routine routine);
    // The store app at the app's page, else the store's web page; false when neither opens.
    bool OpenStorePage();
    // Empties the kept routine only if it is still the one that ends.
    void Finished(const void* routine);

    Platform::Routine _process;
    std::unique_ptr<Platform::IReviewService> _reviewManager;
    std::shared_ptr<Platform::ReviewInfo> _reviewInfo;
    // Every routine of this object, so that Dispose stops a replaced one too.
    std::vector<Platform::Routine> _routines;
};

} // namespace Tarvo
