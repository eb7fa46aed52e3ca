#pragma once
// The base of components that show something in the player's language: while active they follow the
// localization service and refresh on every change of language.

#include "platform/Component.h"

#include <string>

namespace Tarvo {

class Localizer : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Shows the current language's content for the key.
    virtual void OnLocalize() = 0;

    void VisitFields(Platform::FieldVisitor& v) override {
        Component::VisitFields(v);
        Platform::Field(v, "key", key);
    }

    // The translation key.
    std::string key;

protected:
    [[nodiscard]] const std::string& Key() const noexcept { return key; }

private:
    void LocalizationOnLocalize() { OnLocalize(); }
};

} // namespace Tarvo
