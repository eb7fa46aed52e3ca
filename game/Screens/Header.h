#pragma once
// The header bar above the screens. Dialogs hide it while they are open; the bar itself is placed once, in
// the main scene, and known to everyone through the static calls.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <string_view>

namespace Tarvo::Localizers {
class LocalizerText;
}

namespace Sources::UI {

class Header : public Platform::Component {
public:
    static void Show();
    static void Hide();
    // Hidden while the game is suspended; shown again like after a hide.
    static void Suspend();
    // The bar's object exists and is active.
    [[nodiscard]] static bool IsActive();
    // The title's translation key: the game's name on the menu, the chapter's on the chapter screen.
    static void SetTitle(std::string_view key);
    static constexpr const char* GameTitle = "menu title";

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Tarvo::Localizers::LocalizerText> title;

private:
    static Platform::Ref<Platform::SceneObject>& Instance();
};

} // namespace Sources::UI
