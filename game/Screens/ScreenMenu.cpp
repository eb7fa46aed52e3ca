/*
 * Runs the main menu. Awake binds the selectors and buttons, and OnEnable then calls Refresh,
 * which works out from the total of stars which chapters are open and fills in the daily card. A
 * tapped chapter or the daily board writes its choice into Game::Data() before the next screen is
 * requested, so the order of those steps matters. The settings panel closes itself through a
 * delayed tween that carries the panel as its id, and the methods that open, close or prolong the
 * panel cancel that tween first. References taken from the view are tested before use, so a
 * missing widget leaves out its own part.
 */
#include "game/Screens/ScreenMenu.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Localization/LocalizerTextWithPfix.h"
#include "framework/core/Logger.h"
#include "framework/core/SceneObjectExtensions.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Chapter.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/DailyBoard.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/TileSet.h"
#include "game/Model/Translation.h"
#include "game/Screens/Header.h"
#include "game/Screens/Notice.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/WindowExitConfirm.h"
#include "game/Screens/WindowLanguages.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cctype>

namespace Sources::UI {

using Core::Game;
using Tarvo::SceneObjectExtensions;

// Splits the host at the first colon and checks both halves by character, so a slash, an at sign
// or a space anywhere gives nullopt. The https scheme and PolicyPath are added here and cannot
// come from the setting.
std::optional<std::string> ScreenMenu::PolicyUrl(std::string_view host) {
    // The length limit covers the whole string, a port included.
    if (host.empty() || host.size() > 253) {
        return std::nullopt;
    }
    std::size_t colon = host.find(':');
    // Without a colon the position is npos, and substr then takes the whole host as the name.
    std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-' || name.back() == '.') {
        return std::nullopt;
    }
    bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
    });
    if (!nameOk) {
        return std::nullopt;
    }
    // A colon with nothing after it is refused for its empty port. A second colon ends up inside
    // the port and fails the digit check.
    if (colon != std::string_view::npos) {
        std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            return std::nullopt;
        }
    }
    return "https://" + std::string(host) + PolicyPath;
}

void ScreenMenu::Awake() {
    ViewScreen::Awake();
    const auto& list = Game::Chapters();
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        Behaviours::MenuChapterSelector* selector = chapters[i].Get();
        if (selector == nullptr) {
            continue;
        }
        selector->EventClicked().Add(
            Platform::Delegate<void(Behaviours::MenuChapterSelector&)>::Bind<&ScreenMenu::OnSelect>(this));
        // A selector beyond the end of the list gets a null chapter, and OnSelect ignores taps on
        // such a selector.
        selector->SetChapter(i < list.size() ? list[i].get() : nullptr);
    }
    // A mismatch is logged and the menu carries on: surplus selectors stay without a chapter,
    // surplus chapters have no selector here.
    if (chapters.size() != list.size()) {
        Tarvo::Logger<ScreenMenu>::Warning("the menu has " + std::to_string(chapters.size()) +
                                           " chapter selectors for " + std::to_string(list.size()) +
                                           " chapters");
    }
    if (Platform::SceneObject* panel = debugPanel.Get()) {
        panel->SetActive(Platform::Device::IsDevelopmentBuild());
    }
    Platform::OnClick<&ScreenMenu::ButtonResetChaptersOnClicked>(buttonResetChapters, this);
    Platform::OnClick<&ScreenMenu::ButtonFillChapterOnClicked>(buttonFillChapter, this);
    Platform::OnClick<&ScreenMenu::SwitchSettingsPanel>(buttonSettings, this);
    Platform::OnClick<&ScreenMenu::ButtonPolicyOnClicked>(buttonPolicy, this);
    Platform::OnClick<&ScreenMenu::ButtonExitOnClicked>(buttonExit, this);
    Platform::OnClick<&ScreenMenu::ButtonLanguageOnClicked>(buttonLanguage, this);
    Platform::OnClick<&ScreenMenu::SwitchSettingsPanel>(panelSettingsCloser, this);
    Platform::OnClick<&ScreenMenu::ButtonStatisticsOnClicked>(buttonStatistics, this);
    Platform::OnClick<&ScreenMenu::ButtonDailyOnClicked>(buttonDaily, this);
}

void ScreenMenu::OnEnable() {
    ViewScreen::OnEnable();
    // Paired with the removal in OnDisable, so option changes reach this screen while it is
    // enabled.
    Core::Options::EventChanged().Add(
        Platform::Delegate<void()>::Bind<&ScreenMenu::OptionsOnEventChanged>(this));
    Refresh();
}

void ScreenMenu::OnDisable() {
    // The delegate is built anew from the same method and object as in OnEnable; the two must stay
    // alike for the removal to find its subscription.
    Core::Options::EventChanged().Remove(
        Platform::Delegate<void()>::Bind<&ScreenMenu::OptionsOnEventChanged>(this));
    // The pending timeout holds a raw pointer to this screen and would toggle the panel after the
    // screen had gone, so it is cancelled here.
    if (Platform::SceneObject* panel = panelSettings.Get()) {
        Platform::Tweens::KillById(panel);
    }
    ViewScreen::OnDisable();
}

// Brings everything shown into line with the current progress. The debug buttons call it too,
// after changing stars.
void ScreenMenu::Refresh() {
    SetSettingsPanel(false);
    Header::SetTitle(Header::GameTitle);
    const auto& list = Game::Chapters();
    int total = ChapterHelpers::CalculateTotalStars(list);
    // The price step is three stars for every level of a chapter, by the configured level count
    // rather than by the levels a chapter really holds.
    int step = Game::Config().chapterSettings.levelCount * 3;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        Behaviours::MenuChapterSelector* selector = chapters[i].Get();
        if (selector == nullptr) {
            continue;
        }
        // With a level count of 20 the step is 60: the first chapter costs 0, the second 60, the
        // third 120. Having exactly the price is enough, since the test below is a strict
        // less-than. SayWhyClosed repeats this formula and has to change along with it.
        int price = static_cast<int>(i) * step;
        if (total < price) {
            selector->SetBlocked(price);
        } else {
            selector->SetAvailable();
        }
    }
    if (Platform::Text* label = totalStarsLabel.Get()) {
        // The stars the prices are compared with. The active chapter's stars plus a full count for each
        // chapter before it agree with them only while a chapter costs every star of those before it.
        label->SetText(std::to_string(total));
    }
    ShowDaily();
    PresentOpenedChapter();
}

// Asks for today's date on each call, so a menu shown again after midnight judges the streak and
// the best by the new day.
void ScreenMenu::ShowDaily() {
    const Core::DailySession& daily = Core::Daily::Record();
    const Core::CalendarDate today = Core::CalendarDate::Today();
    if (Tarvo::Localizers::LocalizerTextWithPfix* streak = dailyStreak.Get()) {
        const int days = Core::Daily::StreakOn(daily, today);
        // A streak of 3 gives the key "daily streak" with the postfix ": 3"; no streak gives
        // "daily new" and an empty postfix, which also clears a number left from before.
        // OnLocalize comes last so that the text is built from both new values.
        streak->key = days > 0 ? "daily streak" : "daily new";
        streak->postfix = days > 0 ? ": " + std::to_string(days) : std::string();
        streak->OnLocalize();
    }
    if (Tarvo::Localizers::LocalizerTextWithPfix* best = dailyBest.Get()) {
        const bool played = Core::Daily::HasBest(daily, today);
        // The line is hidden until today's board has a result; an earlier day's best is not shown.
        best->GetSceneObject().SetActive(played);
        if (played) {
            // For 75 seconds and 24 moves this is ": 1:15 · moves 24", with the word translated.
            // That word is fixed when the string is built, so a change of language needs another
            // call of ShowDaily.
            best->postfix = ": " + ScreenStatistics::Duration(daily.bestSeconds) + " \u00b7 " +
                            Game::Localization().Translate("moves") + " " + std::to_string(daily.bestSteps);
            best->OnLocalize();
        }
    }
}

void ScreenMenu::PresentOpenedChapter() {
    const auto& list = Game::Chapters();
    // Starts at 1 because a chapter is presented when the one before it is completed; the first
    // has none before it.
    for (std::size_t i = 1; i < list.size(); ++i) {
        Chapter& chapter = *list[i];
        // A chapter without levels is passed over unmarked, so it can still be presented once it
        // has some.
        if (list[i - 1]->IsCompleted() && !chapter.IsPresented() && !chapter.Levels().empty()) {
            // Marked before the window opens, so a further Refresh does not present it again.
            // Returning after the first match gives one window per Refresh; another waiting
            // chapter gets its turn at a later one.
            chapter.SetIsPresented(true);
            Game::UI().Create<WindowRewardAndRate>().Open(chapter);
            return;
        }
    }
}

// Shared by the settings button, the closer behind the panel, the back key and the timeout. It
// flips the current state, so a stale timeout could reopen a closed panel.
void ScreenMenu::SwitchSettingsPanel() {
    Platform::SceneObject* panel = panelSettings.Get();
    if (panel == nullptr) {
        return;
    }
    SetSettingsPanel(!panel->ActiveSelf());
}

void ScreenMenu::SetSettingsPanel(bool open) {
    Platform::SceneObject* panel = panelSettings.Get();
    if (panel == nullptr) {
        return;
    }
    // Whichever way the panel goes, the old countdown must not act on its new state.
    Platform::Tweens::KillById(panel);
    panel->SetActive(open);
    if (Platform::Button* closer = panelSettingsCloser.Get()) {
        closer->GetSceneObject().SetActive(open);
    }
    if (!open) {
        return;
    }
    // Has to follow SetActive above, since RestartPanelTimeout does nothing for an inactive panel.
    RestartPanelTimeout();
    // Opened with a key or button, the panel takes the focus.
    if (Tarvo::UI::FocusNavigator* focus = Game::UI().Focus(); focus != nullptr && focus->IsShown()) {
        focus->MoveWithin(*panel);
    }
}

void ScreenMenu::RestartPanelTimeout() {
    Platform::SceneObject* panel = panelSettings.Get();
    if (panel == nullptr || !panel->ActiveSelf()) {
        return;
    }
    // Leaves one countdown at most. With two, the first would close the panel and the second would
    // open it again.
    Platform::Tweens::KillById(panel);
    Platform::Tweens::NewSequence()
        .AppendInterval(SettingsPanelTimeout)
        .AppendCallback([this] { SwitchSettingsPanel(); })
        .SetId(panel);
}

// Options can also change while the panel is closed; the restart then returns without starting a
// countdown.
void ScreenMenu::OptionsOnEventChanged() {
    // Choosing an option keeps the panel open for another while.
    RestartPanelTimeout();
}

void ScreenMenu::ButtonStatisticsOnClicked() {
    Game::UI().TransitionTo<ScreenStatistics>();
}

void ScreenMenu::ButtonDailyOnClicked() {
    Level* daily = Core::Daily::LevelFor(Core::CalendarDate::Today());
    // Nothing in Game::Data() has been touched yet, so a failure leaves the earlier choice of
    // chapter and level as it was.
    if (daily == nullptr) {
        Tarvo::Logger<ScreenMenu>::Error("no daily board can be dealt from the chapters");
        return;
    }
    Game::Data().Chapter = &daily->GetChapter();
    Game::Data().Level = daily;
    // The tiles are assigned before the transition, unlike in OnSelect, where they arrive through
    // a callback.
    Game::Data().Tiles = daily->GetChapter().LoadTiles();
    Game::UI().TransitionTo<ScreenGame>();
}

void ScreenMenu::OnSelect(Behaviours::MenuChapterSelector& chapterSelector) {
    Chapter* chapter = chapterSelector.GetChapter();
    if (chapter == nullptr) {
        return;
    }
    // Two kinds of closed chapter end here: one whose price is not reached, and one whose content
    // carries the Presentation flag.
    if (chapterSelector.IsBlocked() ||
        Core::HasFlag(chapterSelector.Available(), Core::AvailableContent::Presentation)) {
        SayWhyClosed(chapterSelector);
        return;
    }
    Game::Data().Chapter = chapter;
    Game::UI().TransitionTo<ScreenChapter>();
    // Drops the previous chapter's tiles, so they cannot be taken for the new chapter's while the
    // load is under way. This must come before LoadAsync, or it could wipe out a result already
    // delivered.
    Game::Data().Tiles = nullptr;
    std::string name = chapterSelector.ChapterName();
    // The name is captured by copy because the callback may run after this method has returned. It
    // uses nothing of the screen, which may be gone by then.
    Platform::Assets::LoadAsync<Platform::Asset>(name, [name](std::shared_ptr<Platform::Asset> asset) {
        // The cast gives null both for a missing asset and for one of another type; after the
        // error is logged, Tiles is then left null.
        auto tiles = std::dynamic_pointer_cast<Scriptables::TileSet>(asset);
        if (!tiles) {
            Tarvo::Logger<ScreenMenu>::Error("the tile set '" + name + "' is missing or not a tile set");
        }
        Game::Data().Tiles = std::move(tiles);
    });
}

void ScreenMenu::SayWhyClosed(Behaviours::MenuChapterSelector& chapterSelector) {
    Toast* message = toast.Get();
    const Chapter* chapter = chapterSelector.GetChapter();
    if (message == nullptr || chapter == nullptr) {
        return;
    }
    auto& localization = Game::Localization();
    // OnSelect comes here for two reasons, so a chapter that is not blocked must be one still to
    // come.
    if (!chapterSelector.IsBlocked()) {
        message->Show(localization.Translate(Translation::ComingSoon));
        return;
    }
    // The same price as in Refresh, taken from the chapter's index instead of the selector's
    // position; the two agree while both count alike.
    const int price = chapter->Index() * Game::Config().chapterSettings.levelCount * 3;
    const int total = ChapterHelpers::CalculateTotalStars(Game::Chapters());
    // The text gets the price first, then the stars still missing: a price of 120 with 95 gathered
    // gives 120 and 25. The maximum keeps the second number from going below zero.
    const std::array<std::string, 2> stars{std::to_string(price), std::to_string(std::max(price - total, 0))};
    message->Show(localization.Translate(Translation::ChapterOpensAt, stars));
}

void ScreenMenu::ButtonResetChaptersOnClicked() {
    for (const auto& chapter : Game::Chapters()) {
        for (const auto& level : chapter->Levels()) {
            level->SetStars(0);
        }
        // Clearing the mark lets the chapter be announced again when its predecessor is next
        // completed.
        chapter->SetIsPresented(false);
    }
    Refresh();
}

void ScreenMenu::ButtonFillChapterOnClicked() {
    // With no active chapter no stars change and the menu is just refreshed. After a fill, that
    // Refresh may present the next chapter.
    if (Chapter* active = ChapterHelpers::FindActive(Game::Chapters())) {
        for (const auto& level : active->Levels()) {
            level->SetStars(3);
        }
    }
    Refresh();
}

void ScreenMenu::ButtonLanguageOnClicked() {
    // Also cancels the timeout, which would otherwise toggle the panel while the language window
    // is up.
    SetSettingsPanel(false);
    auto handler = Game::UI().Create<WindowLanguages>().Open();
    // The daily board's card puts its numbers into the texts of the language chosen.
    handler->EventCompleted.Add(Platform::Delegate<void()>(this, [this] { ShowDaily(); }));
}

void ScreenMenu::ButtonPolicyOnClicked() {
    std::optional<std::string> url = PolicyUrl(policyHost);
    if (!url) {
        Tarvo::Logger<ScreenMenu>::Error("the privacy-policy host '" + policyHost + "' is not a host name");
    }
    // A refused host and a page that fails to open end in the same notice beside the button. The
    // test of url comes first, so an empty optional is not dereferenced.
    if (!url || !Platform::Device::OpenUrl(*url)) {
        if (Platform::Button* button = buttonPolicy.Get()) {
            Notice::Show(Translation::PolicyUnavailable, *button);
        }
    }
}

void ScreenMenu::OnBackKey() {
    if (Platform::SceneObject* panel = panelSettings.Get(); panel != nullptr && panel->ActiveSelf()) {
        SwitchSettingsPanel();
        return;
    }
    ButtonExitOnClicked();
}

void ScreenMenu::ButtonExitOnClicked() {
    auto handler = Game::UI().Create<WindowExitConfirm>().Open();
    // Quitting hangs on the window's completion event; opening the window does not quit by itself.
    handler->EventCompleted.Add(
        Platform::Delegate<void()>(this, [] { Platform::Application::Current().RequestQuit(); }));
}

// The strings are the names by which the visitor knows the fields. Renaming a member does not
// change its string, and whatever refers to a field by name depends on that string.
void ScreenMenu::VisitFields(Platform::FieldVisitor& v) {
    ViewScreen::VisitFields(v);
    Platform::Field(v, "chapters", chapters);
    Platform::Field(v, "totalStarsLabel", totalStarsLabel);
    Platform::Field(v, "buttonExit", buttonExit);
    Platform::Field(v, "buttonSettings", buttonSettings);
    Platform::Field(v, "buttonPolicy", buttonPolicy);
    Platform::Field(v, "panelSettings", panelSettings);
    Platform::Field(v, "debugPanel", debugPanel);
    Platform::Field(v, "buttonResetChapters", buttonResetChapters);
    Platform::Field(v, "buttonFillChapter", buttonFillChapter);
    Platform::Field(v, "buttonLanguage", buttonLanguage);
    Platform::Field(v, "panelSettingsCloser", panelSettingsCloser);
    Platform::Field(v, "toast", toast);
    Platform::Field(v, "policyHost", policyHost);
    Platform::Field(v, "buttonStatistics", buttonStatistics);
    Platform::Field(v, "buttonDaily", buttonDaily);
    Platform::Field(v, "dailyStreak", dailyStreak);
    Platform::Field(v, "dailyBest", dailyBest);
}

// Compares chapter pointers to find the selector of the active chapter, and returns null when no
// selector holds it.
Platform::SceneObject* ScreenMenu::FirstFocus() {
    const Chapter* active = ChapterHelpers::FindActive(Game::Chapters());
    for (const auto& selector : chapters) {
        if (selector.Get() != nullptr && selector->GetChapter() == active) {
            return &selector->GetSceneObject();
        }
    }
    return nullptr;
}

} // namespace Sources::UI
