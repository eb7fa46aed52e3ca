#pragma once
// The menu: one selector per chapter with its state, the player's stars, the settings panel (music, sound,
// language), the privacy policy, the exit with confirmation and, in development builds, a debug panel.
// Refreshed each time it shows; presents a newly opened chapter once.

#include "framework/ui/ViewScreen.h"
#include "game/Screens/BackKey.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/Toast.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Localizers {
class LocalizerTextWithPfix;
}

namespace Sources::UI {

class ScreenMenu : public Tarvo::UI::ViewScreen, public IBackKeyHandler {
public:
    static constexpr float SettingsPanelTimeout = 5;
    static constexpr const char* PolicyPath = "/policy.html";

    void OnSelect(Behaviours::MenuChapterSelector& chapterSelector);
    void SwitchSettingsPanel();
    void ButtonResetChaptersOnClicked();
    void ButtonFillChapterOnClicked();
    void ButtonLanguageOnClicked();
    void ButtonStatisticsOnClicked();
    // Plays the board of the day.
    void ButtonDailyOnClicked();

    // The privacy-policy page on the given host; nothing when the host is not a plain host name (with an
    // optional port), so that a setting cannot turn the address into another scheme, path or user.
    [[nodiscard]] static std::optional<std::string> PolicyUrl(std::string_view host);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Closes the settings panel when it is open, else asks before the game quits.
    void OnBackKey() override;
    void VisitFields(Platform::FieldVisitor& v) override;
    // Keyboard and gamepad focus starts here.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;

    std::vector<Platform::Ref<Behaviours::MenuChapterSelector>> chapters;
    Platform::Ref<Platform::Text> totalStarsLabel;
    Platform::Ref<Platform::Button> buttonExit;
    Platform::Ref<Platform::Button> buttonSettings;
    Platform::Ref<Platform::Button> buttonPolicy;
    Platform::Ref<Platform::SceneObject> panelSettings;
    Platform::Ref<Platform::SceneObject> debugPanel;
    Platform::Ref<Platform::Button> buttonResetChapters;
    Platform::Ref<Platform::Button> buttonFillChapter;
    // In the settings panel: opens the list of languages.
    Platform::Ref<Platform::Button> buttonLanguage;
    // Under the open settings panel, over everything else: a tap beside the panel closes it and does
    // nothing more.
    Platform::Ref<Platform::Button> panelSettingsCloser;
    // Says why a tapped chapter cannot be entered.
    Platform::Ref<Toast> toast;
    // The host of the privacy-policy page.
    std::string policyHost;
    Platform::Ref<Platform::Button> buttonStatistics;
    // The daily board's way in, with its streak of days and the day's best.
    Platform::Ref<Platform::Button> buttonDaily;
    Platform::Ref<Tarvo::Localizers::LocalizerTextWithPfix> dailyStreak;
    Platform::Ref<Tarvo::Localizers::LocalizerTextWithPfix> dailyBest;

private:
    void Refresh();
    void ShowDaily();
    // Keeps the settings panel open for another while.
    void RestartPanelTimeout();
    void OptionsOnEventChanged();
    void PresentOpenedChapter();
    void ButtonPolicyOnClicked();
    void ButtonExitOnClicked();
    void SetSettingsPanel(bool open);
    // A blocked or coming-soon chapter was tapped.
    void SayWhyClosed(Behaviours::MenuChapterSelector& chapterSelector);
};

} // namespace Sources::UI
