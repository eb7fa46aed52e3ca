#pragma once
// The base of authored data types (configurations, tile sets): a record of fields read from a JSON file of
// the assets folder. Derived types list their fields in VisitFields and are registered by name in the
// type registry, so that the file can say what it holds.

#include "platform/Asset.h"

#include <string>

namespace Platform {

class DataAsset : public Asset {
public:
    // The registered type name (the class name unless registered otherwise).
    [[nodiscard]] std::string TypeName() const;
};

} // namespace Platform
