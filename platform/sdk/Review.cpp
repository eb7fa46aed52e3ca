/*
 * Supplies review clients. Create tries the replaceable factory first, and SetFactory writes the
 * slot that Create reads, so a factory affects only clients made after it is set. The desktop
 * client completes its operations before returning them, so a routine awaiting one finds it done
 * at the first check.
 */
#include "platform/sdk/Review.h"

#include "platform/Statics.h"

namespace Platform {

namespace {

ReviewService::Factory& CurrentFactory() {
    static ProcessWide<ReviewService::Factory> factory;
    return factory.Get();
}

} // namespace

std::string_view ToString(ReviewErrorCode code) noexcept {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::NotAvailable:
        return "NotAvailable";
    case ReviewErrorCode::RequestFailed:
        return "RequestFailed";
    case ReviewErrorCode::LaunchFailed:
        return "LaunchFailed";
    case ReviewErrorCode::InvalidTicket:
        return "InvalidTicket";
    }
    return "Unknown";
}

std::shared_ptr<ReviewRequestOperation> DesktopReviewService::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewRequestOperation>();
    // This overload leaves Result null, so a caller has to look at Error before using the ticket.
    operation->Complete(ReviewErrorCode::NotAvailable);
    return operation;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) {
    auto operation = std::make_shared<ReviewOperation>();
    operation->Complete(info ? ReviewErrorCode::NotAvailable : ReviewErrorCode::InvalidTicket);
    return operation;
}

std::unique_ptr<IReviewService> ReviewService::Create() {
    // An empty std::function tests false, so passing one to SetFactory brings back the desktop
    // client.
    if (const Factory& factory = CurrentFactory()) {
        return factory();
    }
    return std::make_unique<DesktopReviewService>();
}

void ReviewService::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

} // namespace Platform
