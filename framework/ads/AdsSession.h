#pragma once

#include "platform/Fields.h"

namespace Tarvo::Ads {

// The persisted ads record (stored under general_AdsSession).
class AdsSession {
public:
    // The user has bought the switching off of ad units. Read by the mediator at start-up.
    bool purchasedDisableUnits = false;

    void VisitFields(Platform::FieldVisitor& visitor) {
        Platform::Field(visitor, "purchasedDisableUnits", purchasedDisableUnits);
    }
};

} // namespace Tarvo::Ads
