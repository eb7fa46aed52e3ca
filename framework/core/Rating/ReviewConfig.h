#pragma once
// The settings of the review prompt's store pages (the "ReviewConfig" asset).

#include "platform/DataAsset.h"

#include <string>

namespace Tarvo::Implementation {

class ReviewConfig : public Platform::DataAsset {
public:
    void VisitFields(Platform::FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Platform::Field(v, "storeWebHost", storeWebHost);
    }

    // The host name of the store's web site, for the app's page there where no store app opens it.
    std::string storeWebHost;
};

} // namespace Tarvo::Implementation
