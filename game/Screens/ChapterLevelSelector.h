#pragma once
// One level on the chapter screen: its number, its picture while it can be played, the lock while it cannot,
// and the stars it has earned. A tap on an available level starts it; on a locked one the chapter screen says
// what opens it.

#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <vector>

namespace Sources {
class Level;
}

namespace Sources::Behaviours {

class ChapterLevelSelector : public Platform::Component, public Platform::IPointerClickHandler {
public:
    void Bind(int index, Sources::Level& level, bool available, std::shared_ptr<Platform::Sprite> icon);

    [[nodiscard]] Sources::Level* GetLevel() const noexcept { return _level; }
    [[nodiscard]] bool Available() const noexcept { return _available; }

    void OnPointerClick(const Platform::PointerEventData& data) override;
    // A level that is not available takes no focus (a tap on it is still told what opens it).
    [[nodiscard]] bool AcceptsClick() const override { return _available; }
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Text> number;
    Platform::Ref<Platform::Image> image;
    std::vector<Platform::Ref<Platform::SceneObject>> stars;
    Platform::Ref<Platform::SceneObject> lockObject;
    Platform::Ref<Platform::SceneObject> unlockObject;

private:
    bool _available = false;
    Sources::Level* _level = nullptr;
};

} // namespace Sources::Behaviours
