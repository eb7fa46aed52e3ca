#pragma once
// How the player is doing, reached from the menu: games played, won and lost, the stars gathered, the longest
// winning streak and the time played, and the best result of each level of one chapter at a time (the fewest
// moves and the shortest time of its victories), paged through the chapters that have levels. Shown afresh
// each time it opens, from the statistics record and the progress.

#include "framework/ui/ViewScreen.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace Tarvo::Localizers {
class LocalizerText;
}

namespace Sources::Behaviours {

// One level's line in the table.
class StatisticsRow : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Text> number;
    Platform::Ref<Platform::Text> moves;
    Platform::Ref<Platform::Text> time;
    // One per star, lit by the level's best stars.
    std::vector<Platform::Ref<Platform::SceneObject>> stars;
};

} // namespace Sources::Behaviours

namespace Sources::UI {

class ScreenStatistics : public Tarvo::UI::ViewScreen, public IBackKeyHandler {
public:
    // "0:41", "12:05"; with hours once there are any: "1:02:03".
    [[nodiscard]] static std::string Duration(double seconds);

    void ShowChapter(int index);
    [[nodiscard]] int ShownChapter() const noexcept { return _chapter; }

    void Awake() override;
    void OnEnable() override;
    // Back to the menu.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on the way to the next chapter's levels.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Button> buttonBack;
    Platform::Ref<Platform::Text> playedLabel;
    Platform::Ref<Platform::Text> wonLabel;
    Platform::Ref<Platform::Text> lostLabel;
    Platform::Ref<Platform::Text> starsLabel;
    Platform::Ref<Platform::Text> streakLabel;
    Platform::Ref<Platform::Text> timeLabel;
    // The chapter whose levels the table shows, by its name's translation.
    Platform::Ref<Tarvo::Localizers::LocalizerText> chapterName;
    Platform::Ref<Platform::Button> buttonPreviousChapter;
    Platform::Ref<Platform::Button> buttonNextChapter;
    std::vector<Platform::Ref<Behaviours::StatisticsRow>> rows;

private:
    void ButtonBackOnClicked();
    void ButtonPreviousChapterOnClicked();
    void ButtonNextChapterOnClicked();
    void ShowTotals();
    // The chapters with levels, whose pages the table turns through.
    [[nodiscard]] static std::vector<int> Pages();

    int _chapter = 0;
};

} // namespace Sources::UI
