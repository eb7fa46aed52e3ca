#pragma once
// A short message that comes up over a screen, stays a moment and goes: why a tapped chapter or level cannot
// be played yet. It takes no taps; a new message replaces the one on show.

#include "platform/Component.h"
#include "platform/Ref.h"

#include <string_view>

namespace Platform {
class CanvasGroup;
class Text;
} // namespace Platform

namespace Sources::UI {

class Toast : public Platform::Component {
public:
    // Seconds the message stays fully shown.
    static constexpr float ShowSeconds = 2.2f;

    void Show(std::string_view text);
    // The message on show, or empty.
    [[nodiscard]] std::string_view Shown() const;

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Text> label;
    // Fades the message in and out.
    Platform::Ref<Platform::CanvasGroup> group;
};

} // namespace Sources::UI
