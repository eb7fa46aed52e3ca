#pragma once
// One chapter on the menu: its picture (grayscale while blocked), the lock with the star price, the
// coming-soon mark, and a tap that the menu decides about.

#include "game/Model/AvailableContent.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Material.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace Sources {
class Chapter;
}

namespace Sources::Behaviours {

class MenuChapterSelector : public Platform::Component, public Platform::IPointerClickHandler {
public:
    MenuChapterSelector();

    [[nodiscard]] Platform::Event<MenuChapterSelector&>& EventClicked() noexcept { return _eventClicked; }

    [[nodiscard]] Sources::Chapter* GetChapter() const noexcept { return _chapter; }
    void SetChapter(Sources::Chapter* chapter) noexcept { _chapter = chapter; }
    [[nodiscard]] bool IsBlocked() const noexcept { return _isBlocked; }

    // Of the bound chapter; None and an empty name without one.
    [[nodiscard]] Core::AvailableContent Available() const;
    [[nodiscard]] std::string ChapterName() const;
    [[nodiscard]] std::shared_ptr<Platform::Sprite> Image() const;

    void SetAvailable();
    void SetBlocked(int price);

    void OnPointerClick(const Platform::PointerEventData& data) override;
    // A blocked or coming-soon chapter cannot be entered: it takes no focus (a tap on it is still told why).
    [[nodiscard]] bool AcceptsClick() const override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::SceneObject> blockObject;
    Platform::Ref<Platform::SceneObject> comingSoonObject;
    Platform::Ref<Platform::Text> stars;
    Platform::Ref<Platform::Image> chapterImage;

private:
    void CaptureGrayscaleMaterial();

    // The picture's authored material is the grayscale look; captured before the first change of it.
    std::shared_ptr<Platform::Material> _grayscaleMaterial;
    bool _grayscaleCaptured = false;
    Platform::Event<MenuChapterSelector&> _eventClicked;
    Sources::Chapter* _chapter = nullptr;
    bool _isBlocked = false;
};

} // namespace Sources::Behaviours
