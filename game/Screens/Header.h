#pragma once
// The header bar above the screens. Dialogs hide it while they are open; the bar itself is placed once, in
// the main scene, and known to everyone through the static calls.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace Sources::UI {

class Header : public Platform::Component {
public:
    static void Show();
    static void Hide();
    // Hidden while the game is suspended; shown again like after a hide.
    static void Suspend();
    // The bar's object exists and is active.
    [[nodiscard]] static bool IsActive();

    void Awake() override;
    void OnDestroy() override;

private:
    static Platform::Ref<Platform::SceneObject>& Instance();
};

} // namespace Sources::UI
