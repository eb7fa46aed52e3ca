#pragma once
// The review prompt where there is no in-app review service: opens the app's page on the store's web site.
// The store's web host is a setting (the "ReviewConfig" asset).

#include "framework/core/Rating/NativeRating.h"
#include "platform/DataAsset.h"

#include <string>

namespace Tarvo {

namespace Implementation {

class ReviewConfig : public Platform::DataAsset {
public:
    void VisitFields(Platform::FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Platform::Field(v, "storeWebHost", storeWebHost);
    }

    // The host name of the store's web site.
    std::string storeWebHost;
};

} // namespace Implementation

class EditorPlatformReview final : public NativeRating {
public:
    // https://HOST/store/apps/details?id=PACKAGE, or empty (with an error line) when the host is not set.
    [[nodiscard]] static std::string StorePageUrl();

    void Open(Action onComplete) override;
    void Dispose() override {}
};

} // namespace Tarvo
