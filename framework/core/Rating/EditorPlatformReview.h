#pragma once
// A substitute of the review prompt for development runs: opens only the app's page on the store's web site
// (the "ReviewConfig" asset's host). NativeRating::Create does not make it.

#include "framework/core/Rating/NativeRating.h"

namespace Tarvo {

class EditorPlatformReview final : public NativeRating {
public:
    void Open(Action onComplete) override;
    void Dispose() override {}
};

} // namespace Tarvo
