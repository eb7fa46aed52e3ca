/*
 * Shows the player's totals and a table of best results for one chapter at a time. OnEnable fills
 * the totals and picks the starting chapter; after that the arrows go through ShowChapter, which
 * stores the shown index in _chapter and redraws the rows and the arrows. Pages lists the chapters
 * that can be shown, and the turning of pages is a binary search in that list around _chapter.
 * Results come from the statistics record, while the stars come from the levels themselves.
 */
#include "game/Screens/ScreenStatistics.h"

#include "framework/core/Localization/LocalizerText.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Chapter.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Model/PlayerStatistics.h"
#include "game/Screens/ScreenMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Sources::Behaviours {

void StatisticsRow::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "number", number);
    Platform::Field(v, "moves", moves);
    Platform::Field(v, "time", time);
    Platform::Field(v, "stars", stars);
}

} // namespace Sources::Behaviours

namespace Sources::UI {

using Core::Game;
using Core::Statistics;

namespace {

// Shown where a level has no victory yet.
constexpr const char* NoResult = "\u2013";

// Lets a view leave out a label: an unassigned reference is skipped.
void SetText(const Platform::Ref<Platform::Text>& label, const std::string& text) {
    if (Platform::Text* target = label.Get()) {
        target->SetText(text);
    }
}

} // namespace

// Fractions are dropped, so 59.9 gives "0:59". For 3723 seconds the hours are 1, the minutes 62 %
// 60 = 2 and the seconds 3, which makes "1:02:03". The menu uses this for the daily best as well.
std::string ScreenStatistics::Duration(double seconds) {
    // NaN, infinity, zero and negative values all become "0:00". The finite test comes first
    // because rounding NaN or infinity to an integer has no defined result.
    const long long whole = std::isfinite(seconds) && seconds > 0 ? std::llround(std::floor(seconds)) : 0;
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

// The indices come out in ascending order, which the binary searches in ShowChapter and in both
// arrow handlers rely on.
std::vector<int> ScreenStatistics::Pages() {
    std::vector<int> pages;
    const auto& chapters = Game::Chapters();
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (!chapters[i]->Levels().empty()) {
            pages.push_back(static_cast<int>(i));
        }
    }
    return pages;
}

void ScreenStatistics::Awake() {
    ViewScreen::Awake();
    Platform::OnClick<&ScreenStatistics::ButtonBackOnClicked>(buttonBack, this);
    Platform::OnClick<&ScreenStatistics::ButtonPreviousChapterOnClicked>(buttonPreviousChapter, this);
    Platform::OnClick<&ScreenStatistics::ButtonNextChapterOnClicked>(buttonNextChapter, this);
}

void ScreenStatistics::OnEnable() {
    ViewScreen::OnEnable();
    ShowTotals();
    // The chapter being played first.
    const Chapter* active = ChapterHelpers::FindActive(Game::Chapters());
    // Index 0 is merely a starting point: if that chapter has no levels, ShowChapter moves on to
    // the first page.
    ShowChapter(active != nullptr ? active->Index() : 0);
}

void ScreenStatistics::ShowTotals() {
    const Core::PlayerStatistics& statistics = Statistics::Record();
    SetText(playedLabel, std::to_string(Statistics::Count(statistics.gamesPlayed)));
    SetText(wonLabel, std::to_string(Statistics::Count(statistics.gamesWon)));
    SetText(lostLabel, std::to_string(Statistics::Count(statistics.gamesLost)));
    SetText(streakLabel, std::to_string(Statistics::Count(statistics.longestStreak)));
    SetText(timeLabel, Duration(statistics.secondsPlayed));
    // The most stars that can be had is three per level, so 40 levels give " / 120". Chapters
    // without levels add nothing.
    int levels = 0;
    for (const auto& chapter : Game::Chapters()) {
        levels += static_cast<int>(chapter->Levels().size());
    }
    SetText(starsLabel, std::to_string(ChapterHelpers::CalculateTotalStars(Game::Chapters())) + " / " +
                            std::to_string(3 * levels));
}

void ScreenStatistics::ShowChapter(int index) {
    const std::vector<int> pages = Pages();
    // With no pages at all, _chapter and the table stay as they were.
    if (pages.empty()) {
        return;
    }
    // A chapter without levels (one to come) has no page: the nearest page before it is shown.
    auto page = std::upper_bound(pages.begin(), pages.end(), index);
    // With pages 0, 1 and 3, index 2 gives page 1 and index 3 gives page 3 itself. An index before
    // the first page gives the first, and one past the end gives the last, so any argument lands
    // on a real page.
    _chapter = page == pages.begin() ? pages.front() : *std::prev(page);
    const Chapter& chapter = *Game::Chapters()[static_cast<std::size_t>(_chapter)];
    if (Tarvo::Localizers::LocalizerText* name = chapterName.Get()) {
        name->key = chapter.Config().name;
        name->OnLocalize();
    }
    const Core::PlayerStatistics& statistics = Statistics::Record();
    // The loop runs over the rows of the view, so the table shows at most as many levels as it has
    // rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Behaviours::StatisticsRow* row = rows[i].Get();
        if (row == nullptr) {
            continue;
        }
        const bool shown = i < chapter.Levels().size();
        // Set both ways, because a row hidden for a short chapter has to return for a longer one.
        row->GetSceneObject().SetActive(shown);
        if (!shown) {
            continue;
        }
        const Level& level = *chapter.Levels()[i];
        SetText(row->number, std::to_string(level.Order()));
        const Core::LevelRecord* best = Statistics::Find(statistics, level.ToString());
        // A record without a positive number of steps counts as no victory, and both columns then
        // show the dash.
        const bool won = best != nullptr && best->bestSteps > 0;
        SetText(row->moves, won ? std::to_string(best->bestSteps) : NoResult);
        SetText(row->time, won ? Duration(best->bestSeconds) : NoResult);
        for (std::size_t k = 0; k < row->stars.size(); ++k) {
            if (Platform::SceneObject* star = row->stars[k].Get()) {
                // With 2 stars the images 0 and 1 are lit and image 2 is switched off, which also
                // clears what the previous chapter left.
                star->SetActive(static_cast<int>(k) < level.Stars());
            }
        }
    }
    // The arrows are there only when there is a page to turn to.
    const bool first = _chapter == pages.front();
    const bool last = _chapter == pages.back();
    // With a single page, first and last are both true and both arrows disappear.
    if (Platform::Button* previous = buttonPreviousChapter.Get()) {
        previous->GetSceneObject().SetActive(!first);
    }
    if (Platform::Button* next = buttonNextChapter.Get()) {
        next->GetSceneObject().SetActive(!last);
    }
}

void ScreenStatistics::OnBackKey() {
    ButtonBackOnClicked();
}

void ScreenStatistics::ButtonBackOnClicked() {
    Game::UI().TransitionTo<ScreenMenu>();
}

void ScreenStatistics::ButtonPreviousChapterOnClicked() {
    const std::vector<int> pages = Pages();
    // Finds the current page itself, so the one before it is the previous page: with pages 0, 1
    // and 3 and chapter 1 shown, that is 0. At the first page there is nothing before it and the
    // call does nothing.
    auto page = std::lower_bound(pages.begin(), pages.end(), _chapter);
    if (page != pages.begin()) {
        ShowChapter(*std::prev(page));
    }
}

void ScreenStatistics::ButtonNextChapterOnClicked() {
    const std::vector<int> pages = Pages();
    // Finds the first page after the current one: from chapter 1 in pages 0, 1 and 3, that is 3,
    // passing over the empty chapter 2.
    auto page = std::upper_bound(pages.begin(), pages.end(), _chapter);
    if (page != pages.end()) {
        ShowChapter(*page);
    }
}

Platform::SceneObject* ScreenStatistics::FirstFocus() {
    // Tried in order of preference. ShowChapter hides the arrows that lead nowhere, so on the last
    // page the focus falls to the previous arrow, and with a single page to the back button. The
    // list holds copies of the references, but the pointer returned is to the scene object and
    // outlives them.
    for (const auto& button : {buttonNextChapter, buttonPreviousChapter, buttonBack}) {
        if (button.Get() != nullptr && button->GetSceneObject().ActiveInHierarchy()) {
            return &button->GetSceneObject();
        }
    }
    return nullptr;
}

void ScreenStatistics::VisitFields(Platform::FieldVisitor& v) {
    ViewScreen::VisitFields(v);
    Platform::Field(v, "buttonBack", buttonBack);
    Platform::Field(v, "playedLabel", playedLabel);
    Platform::Field(v, "wonLabel", wonLabel);
    Platform::Field(v, "lostLabel", lostLabel);
    Platform::Field(v, "starsLabel", starsLabel);
    Platform::Field(v, "streakLabel", streakLabel);
    Platform::Field(v, "timeLabel", timeLabel);
    Platform::Field(v, "chapterName", chapterName);
    Platform::Field(v, "buttonPreviousChapter", buttonPreviousChapter);
    Platform::Field(v, "buttonNextChapter", buttonNextChapter);
    Platform::Field(v, "rows", rows);
}

} // namespace Sources::UI
