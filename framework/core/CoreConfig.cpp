#include "framework/core/CoreConfig.h"

#include "platform/Assets.h"
#include "platform/Statics.h"

namespace Tarvo {

namespace {
std::shared_ptr<CoreConfig>& Slot() {
    static std::unique_ptr<std::shared_ptr<CoreConfig>> instance;
    if (!instance) {
        instance = std::make_unique<std::shared_ptr<CoreConfig>>();
        Platform::Statics::OnReset([] { instance.reset(); });
    }
    return *instance;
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
