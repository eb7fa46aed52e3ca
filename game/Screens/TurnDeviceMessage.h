#pragma once
// The game is played in landscape: while the screen is taller than wide, a message over everything asks
// the player to turn the device, and the game waits under it (its time stands still, taps and the back key
// reach nothing). Once the screen is landscape again the message goes and the game goes on where it was.
// Placed once by the launch, like the header bar.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace Sources::UI {

class TurnDeviceMessage : public Platform::Component {
public:
    // The message is on the screen.
    [[nodiscard]] static bool IsShown();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // What is shown over the game: the backdrop that takes the taps and the message on it.
    Platform::Ref<Platform::SceneObject> message;

private:
    void Follow();
    static Platform::Ref<TurnDeviceMessage>& Instance();

    bool _shown = false;
};

} // namespace Sources::UI
