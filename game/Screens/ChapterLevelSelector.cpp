/*
 * Shows one level's state on its button and acts on a tap according to that state. Bind has to
 * come first: it stores the level and the availability that the click handler later reads. A tap
 * then either hands the level to the shared game data and opens the game screen, or asks the
 * active chapter screen for an explanation.
 */
#include "game/Screens/ChapterLevelSelector.h"

#include "framework/core/SceneObjectExtensions.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenGame.h"

#include <string>

namespace Sources::Behaviours {

void ChapterLevelSelector::Bind(int index, Sources::Level& level, bool available,
                                std::shared_ptr<Platform::Sprite> icon) {
    // Only a pointer is kept, so the level must outlive this binding.
    _level = &level;
    _available = available;
    if (Platform::Text* label = number.Get()) {
        label->SetText(std::to_string(index + 1));
    }
    if (Platform::Image* picture = image.Get()) {
        picture->SetSprite(std::move(icon));
        // Set in both directions, as are the lock and the stars, so binding again leaves nothing
        // from the previous level.
        picture->GetSceneObject().SetActive(available);
    }
    if (Platform::SceneObject* lock = lockObject.Get()) {
        lock->SetActive(!available);
    }
    if (Platform::SceneObject* unlock = unlockObject.Get()) {
        unlock->SetActive(available);
    }
    int earned = level.Stars();
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (Platform::SceneObject* star = stars[k].Get()) {
            // With 2 stars earned, objects 0 and 1 are lit and object 2 is turned off.
            star->SetActive(static_cast<int>(k) < earned);
        }
    }
}

void ChapterLevelSelector::OnPointerClick(const Platform::PointerEventData&) {
    if (_level == nullptr) {
        return;
    }
    if (!_available) {
        UI::ScreenChapter* screen = nullptr;
        // If no chapter screen is active, the tap on a locked level does nothing.
        if (Core::Game::UI().FindActive<UI::ScreenChapter>(screen)) {
            screen->SayWhatOpens(*_level);
        }
        return;
    }
    // Set before the transition, so that the chosen level is already in the game data when the
    // screen changes.
    Core::Game::Data().Level = _level;
    Core::Game::UI().TransitionTo<UI::ScreenGame>();
}

void ChapterLevelSelector::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "number", number);
    Platform::Field(v, "image", image);
    Platform::Field(v, "stars", stars);
    Platform::Field(v, "lockObject", lockObject);
    Platform::Field(v, "unlockObject", unlockObject);
    Platform::Field(v, "_available", _available);
}

} // namespace Sources::Behaviours
