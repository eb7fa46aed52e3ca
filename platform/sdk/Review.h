#pragma once
// The store's in-app review service: request a review ticket, then launch the review sheet with it. Both are
// asynchronous operations that a routine waits on (they are wait objects). The desktop has no such service:
// its back end answers every request with NotAvailable.

#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Platform {

enum class ReviewErrorCode { NoError, NotAvailable, RequestFailed, LaunchFailed, InvalidTicket };

[[nodiscard]] std::string_view ToString(ReviewErrorCode code) noexcept;

// A ticket that permits one review sheet; opaque to the game.
class ReviewInfo {
public:
    virtual ~ReviewInfo() = default;
};

// An operation of the review service; awaiting it waits until it is done.
class ReviewOperation : public CustomWait {
public:
    [[nodiscard]] bool IsDone() const noexcept { return _done; }
    [[nodiscard]] ReviewErrorCode Error() const noexcept { return _error; }
    bool KeepWaiting() override { return !_done; }

    // Called by the back end when the service has answered.
    void Complete(ReviewErrorCode error) noexcept {
        _error = error;
        _done = true;
    }

private:
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    bool _done = false;
};

class ReviewRequestOperation final : public ReviewOperation {
public:
    [[nodiscard]] const std::shared_ptr<ReviewInfo>& Result() const noexcept { return _info; }
    void Complete(std::shared_ptr<ReviewInfo> info) noexcept {
        _info = std::move(info);
        ReviewOperation::Complete(ReviewErrorCode::NoError);
    }
    using ReviewOperation::Complete;

private:
    std::shared_ptr<ReviewInfo> _info;
};

// The review-service client.
class IReviewService {
public:
    virtual ~IReviewService() = default;
    [[nodiscard]] virtual std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
    [[nodiscard]] virtual std::shared_ptr<ReviewOperation>
    LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) = 0;
};

class DesktopReviewService final : public IReviewService {
public:
    std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) override;
};

class ReviewService {
public:
    using Factory = std::function<std::unique_ptr<IReviewService>()>;
    // A new client of the platform's service (or of the factory set, for tests and other back ends).
    [[nodiscard]] static std::unique_ptr<IReviewService> Create();
    static void SetFactory(Factory factory);
};

} // namespace Platform
