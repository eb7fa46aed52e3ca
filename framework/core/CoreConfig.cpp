/*
 * Loads the configuration asset on first request and keeps it in one process-wide slot for later
 * calls.
 */
#include "framework/core/CoreConfig.h"

#include "platform/Assets.h"
#include "platform/Statics.h"

namespace Tarvo {

namespace {
// Returns a reference, so that Instance can fill the slot in place.
std::shared_ptr<CoreConfig>& Slot() {
    static Platform::ProcessWide<std::shared_ptr<CoreConfig>> instance;
    return instance.Get();
}
} // namespace

std::shared_ptr<CoreConfig> CoreConfig::Instance() {
    auto& instance = Slot();
    if (!instance) {
        instance = Platform::Assets::Load<CoreConfig>("CoreConfig");
    }
    return instance;
}

void CoreConfig::VisitFields(Platform::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Platform::Field(v, "appleAppId", appleAppId);
}

} // namespace Tarvo
