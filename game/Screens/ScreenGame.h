#pragma once
// The screen on which one level is played: the board dealt face up for a preview countdown, then turned down;
// taps cost steps, pairs resolve as matches (points fly to the score bar, stars light up) or misses; the
// steps-are-over window offers four more steps; the level ends in victory (stars stored, victory screen) or
// defeat (back to the chapter screen). One routine runs the level from start to end.

#include "framework/ui/ViewScreen.h"
#include "game/Screens/BackKey.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Transform;
class SceneObject;
} // namespace Platform

namespace Sources {
class Level;
}

namespace Sources::Behaviours {
class Desk;
class Tile;
} // namespace Sources::Behaviours

namespace Sources::UI {

// How a played level ended.
struct LevelResult {
    std::string level;
    bool victory = false;
    int stars = 0;
    int stepsLeft = 0;
    int score = 0;
    // Taps of the whole level, extra steps included, and the seconds from the end of the preview.
    int stepsUsed = 0;
    float seconds = 0;
};

class ScreenGame : public Tarvo::UI::ViewScreen, public IBackKeyHandler {
public:
    // Seconds a resolved pair stays face up unless the player taps on.
    static constexpr float PairDelay = 0.7f;
    // Steps granted for a watched rewarded video.
    static constexpr int ExtraSteps = 4;

    ScreenGame();
    ~ScreenGame() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Closes the settings panel when it is open, else asks whether to leave the level and lose the attempt.
    void OnBackKey() override;
    void OnDestroy() override;
    // Keyboard and gamepad focus starts on the first face-down tile.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // Raised when a level has ended, before the screen moves on (not for an abandoned level).
    [[nodiscard]] static Platform::Event<const LevelResult&>& EventLevelFinished();
    // The level that ended last, as EventLevelFinished told it (the victory screen shows its steps).
    [[nodiscard]] static const LevelResult& LastResult();
    // "Level 3", or the daily board's name for the daily board, in the language of the moment.
    [[nodiscard]] static std::string LevelTitle(const Level& level);

    // Read by tests and the built-in player.
    [[nodiscard]] int Steps() const noexcept { return _steps; }
    [[nodiscard]] int Score() const noexcept { return _score; }
    [[nodiscard]] int TileCollected() const noexcept { return _tileCollected; }
    [[nodiscard]] int Animated() const noexcept { return _animated; }
    [[nodiscard]] float Delay() const noexcept { return _delay; }
    [[nodiscard]] bool IsPlaying() const noexcept { return _playing; }
    [[nodiscard]] Behaviours::Desk* GetDesk() const noexcept { return _desk.get(); }

    Platform::Ref<Behaviours::Tile> tileTemplate;
    Platform::Ref<Platform::Button> buttonSettings;
    Platform::Ref<Platform::Button> buttonExit;
    Platform::Ref<Platform::Text> stepsLabel;
    Platform::Ref<Platform::Slider> scoreSlider;
    Platform::Ref<Platform::Slider> timerSlider;
    // For the thresholds 0.4, 0.6 and 0.8.
    std::vector<Platform::Ref<Platform::CanvasGroup>> starImages;
    Platform::Ref<Platform::RectTransform> fireflyScorePosition;
    Platform::Ref<Platform::SceneObject> settingsPanel;
    // Under the open settings panel, over everything else: a tap beside the panel closes it and does
    // nothing more.
    Platform::Ref<Platform::Button> settingsPanelCloser;
    // The rectangle the board is fitted into: below the top bar, above the banner, inside the safe area.
    // Without it the board takes the safe area less fixed margins.
    Platform::Ref<Platform::RectTransform> boardArea;
    // "Level 3".
    Platform::Ref<Platform::Text> levelLabel;
    // Marks the board area.
    Platform::Ref<Platform::Transform> test;
    // Drawn in the world behind the board, which the screen's canvas would otherwise cover.
    std::shared_ptr<Platform::Sprite> background;

protected:
    void OnDisplayed() override;
    void OnHide() override;

private:
    // The level routine, started each time the screen is displayed, and its steps in order. Begin reports the
    // start, resets the counters and deals the board face up (false: nothing selected to play).
    Platform::Routine GameProcess();
    bool Begin();
    // The countdown while the tiles lie face up: one second per pair.
    Platform::Routine Preview();
    // Turns the tiles down and lets the player tap until every pair is found or more steps are declined.
    Platform::Routine PlayUntilOver();
    // The steps-are-over window: accepting sets the steps to ExtraSteps.
    Platform::Routine OfferMoreSteps();
    // Reports the outcome, scores a victory or fades a defeat, and moves on to the next screen.
    Platform::Routine End();
    Platform::Routine GameVictory();
    [[nodiscard]] bool IsLost() const noexcept;
    // Another screen has been switched to (the steps-are-over window's cancel does so at once): this routine
    // stops with the screen once it has faded out, so the level ends without its pauses.
    [[nodiscard]] bool IsLeaving();
    // The level's outcome: the log line, the analytics event and the SDK's progression event, once a level.
    void ReportOutcome();

    void TileOnEventClicked(Behaviours::Tile& tile);
    void Collect(Behaviours::Tile& t1, Behaviours::Tile& t2);
    void OnDelayed();
    void HideSettingsPanel();
    void ButtonExitOnClicked();
    void ButtonSettingsOnClicked();
    static void TileOnEventClickedSound(Behaviours::Tile& tile);
    static void DeskOnEventSuccessSound(Behaviours::Tile& t1, Behaviours::Tile& t2);
    static void DeskOnEventFailedSound(Behaviours::Tile& t1, Behaviours::Tile& t2);
    // A wrong pair shakes before it turns back (not with reduced motion).
    static void DeskOnEventFailedShake(Behaviours::Tile& t1, Behaviours::Tile& t2);

    void AddTilesToScore(Platform::Vector2 pos1, Platform::Vector2 pos2);
    void AddStepsToScore(int& stars, float& time);
    void RaiseFinished(bool victory, int stars);
    void RecordStatistics(const LevelResult& result);
    static void PushStar(Platform::CanvasGroup& star);
    // Pools and the tween engine made large enough for the largest level, once.
    void PrepareForPlay();
    [[nodiscard]] static std::array<Platform::Vector3, 3> CreatePath(Platform::Vector2 from,
                                                                     Platform::Vector2 to);
    void ShowSteps(int steps);
    void SetStarAlpha(float alpha);
    void PlaceBackground();
    // The world rectangle the board is fitted into.
    [[nodiscard]] Platform::Rect BoardArea() const;
    // Where the fireflies fly to and the board area's marker, from the laid-out screen; returns the board
    // area.
    Platform::Rect PlaceLayoutMarks();
    // The level's number, its steps and no score, before the screen shows: nothing of the last level shows.
    void ShowLevel();
    // The first level once tells how steps are counted; the level waits meanwhile.
    void OfferTapHint();
    void DeviceOnEventScreenChanged();
    // The board, the background and the score target laid out again for a changed screen.
    void FollowScreen();

    std::unique_ptr<Behaviours::Desk> _desk;
    int _tileCollected = 0;
    float _delay = -1;
    Platform::Ref<Behaviours::Tile> _tile1;
    Platform::Ref<Behaviours::Tile> _tile2;
    int _steps = 0;
    int _score = 0;
    bool _waitSwap = false;
    Platform::Vector2 _fireflyScorePosition{0, 0};
    int _animated = 0;
    int _stepsUsed = 0;
    // Game time since the end of the preview, not yet counted in the statistics.
    float _playSeconds = 0;
    bool _playing = false;
    bool _dealt = false;
    // From the deal until the level is over: what leaving would lose.
    bool _attempt = false;
    bool _screenChanged = false;
    int _lastStars = 0;
    // The level being played, set by Begin.
    std::string _levelName;
    int _tileCount = 0;
    bool _outcomeReported = false;
    Platform::Ref<Platform::SceneObject> _background;
};

} // namespace Sources::UI
