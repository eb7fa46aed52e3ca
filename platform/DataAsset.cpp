/*
 * Names an asset by its dynamic type: a registered name wins, the bare class name is the fallback.
 */
#include "platform/DataAsset.h"

#include "platform/Console.h"
#include "platform/TypeRegistry.h"

namespace Platform {

std::string DataAsset::TypeName() const {
    if (const std::string* name = TypeRegistry::DataAssetName(typeid(*this))) {
        return *name;
    }
    return SimpleTypeName(typeid(*this));
}

} // namespace Platform
