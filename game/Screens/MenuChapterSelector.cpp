/*
 * Switches a chapter's tile between its open, coming-soon and blocked looks, and reports taps
 * through an event. The image's authored material serves as the blocked look: it is saved before
 * the first change, removed for an open chapter and put back for a blocked one. Whether a tile
 * accepts clicks depends on the chapter, the blocked flag and the chapter's configured content.
 */
#include "game/Screens/MenuChapterSelector.h"

#include "framework/core/SceneObjectExtensions.h"
#include "game/Model/AvailableContent.h"
#include "game/Model/Chapter.h"

namespace Sources::Behaviours {

using Tarvo::SceneObjectExtensions;

// Starts with a handler that does nothing, before anyone subscribes.
MenuChapterSelector::MenuChapterSelector()
    : _eventClicked(Platform::NothingHandler<MenuChapterSelector&>()) {}

Core::AvailableContent MenuChapterSelector::Available() const {
    // A tile with no chapter yet counts as having no content, so callers need no null test.
    return _chapter != nullptr ? _chapter->Config().available : Core::AvailableContent::None;
}

std::string MenuChapterSelector::ChapterName() const {
    return _chapter != nullptr ? _chapter->Config().name : std::string();
}

std::shared_ptr<Platform::Sprite> MenuChapterSelector::Image() const {
    Platform::Image* image = chapterImage.Get();
    return image != nullptr ? image->GetSprite() : nullptr;
}

void MenuChapterSelector::CaptureGrayscaleMaterial() {
    // Captured once only: after SetAvailable the image's material is null, and a second capture
    // would lose the gray one.
    if (_grayscaleCaptured) {
        return;
    }
    if (Platform::Image* image = chapterImage.Get()) {
        _grayscaleMaterial = image->GetMaterial();
        // Set only when there was an image, so a call without one leaves the capture to a later
        // call.
        _grayscaleCaptured = true;
    }
}

void MenuChapterSelector::SetAvailable() {
    // Must precede SetMaterial below, which overwrites the material being saved.
    CaptureGrayscaleMaterial();
    SceneObjectExtensions::HideObject(blockObject.Get());
    if (Platform::Image* image = chapterImage.Get()) {
        image->SetMaterial(nullptr);
    }
    _isBlocked = false;
    // A chapter that is only presented is not blocked, yet shows the coming-soon mark and refuses
    // clicks in AcceptsClick.
    if (Core::HasFlag(Available(), Core::AvailableContent::Presentation)) {
        SceneObjectExtensions::ShowObject(comingSoonObject.Get());
    } else {
        SceneObjectExtensions::HideObject(comingSoonObject.Get());
    }
}

void MenuChapterSelector::SetBlocked(int price) {
    CaptureGrayscaleMaterial();
    SceneObjectExtensions::ShowObject(blockObject.Get());
    if (Platform::Text* label = stars.Get()) {
        label->SetText(std::to_string(price));
    }
    // A blocked tile shows its price alone, even if its chapter is also coming soon.
    SceneObjectExtensions::HideObject(comingSoonObject.Get());
    if (Platform::Image* image = chapterImage.Get()) {
        image->SetMaterial(_grayscaleMaterial);
    }
    _isBlocked = true;
}

bool MenuChapterSelector::AcceptsClick() const {
    return _chapter != nullptr && !IsBlocked() &&
           !Core::HasFlag(Available(), Core::AvailableContent::Presentation);
}

void MenuChapterSelector::OnPointerClick(const Platform::PointerEventData&) {
    if (_eventClicked.HasHandlers()) {
        // Passes the tile itself, blocked or not, so the listener has to check its state.
        _eventClicked.Raise(*this);
    }
}

void MenuChapterSelector::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "blockObject", blockObject);
    Platform::Field(v, "comingSoonObject", comingSoonObject);
    Platform::Field(v, "stars", stars);
    Platform::Field(v, "chapterImage", chapterImage);
}

} // namespace Sources::Behaviours
