#pragma once
// The framework's configuration asset, read from "CoreConfig" in the assets folder.

#include "platform/DataAsset.h"

#include <cstdint>
#include <memory>

namespace Tarvo {

class CoreConfig final : public Platform::DataAsset {
public:
    // The loaded asset; null (after the asset store's error line) when it cannot be loaded, in which case
    // the next call tries again.
    [[nodiscard]] static std::shared_ptr<CoreConfig> Instance();

    void VisitFields(Platform::FieldVisitor& v) override;

    std::int64_t appleAppId = 0;
};

} // namespace Tarvo
