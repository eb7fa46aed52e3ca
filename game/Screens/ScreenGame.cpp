// The level routine and the way of a tap.
//
// GameProcess runs one level in four steps: Begin (the start reported, the counters reset, the board dealt
// face up; on the very first level, once, the window that tells that taps cost steps), Preview (the
// countdown), PlayUntilOver (taps until every pair is found or more steps are declined), End (the outcome
// reported, the victory scored or the defeat faded, the next screen).
//
// While it plays, a tap goes this way:
// 1. Tile::OnPointerClick (game/Board/Tile.cpp) drops the tap while the tile turns, lies face up or taps
//    are off; otherwise it raises the static Tile::EventClicked and turns the tile face up.
// 2. TileOnEventClicked, here: the tap costs a step (_steps), counts a turned tile whose pair is not yet
//    resolved (_animated += 1, _waitSwap), and resolves at once a pair still waiting face up.
// 3. Desk::TileOnEventSwapped (game/Board/Desk.cpp), when the tile has finished turning: the first tile of
//    a pair waits, the second raises the desk's EventSuccess or EventFailed.
// 4. Collect, here: the pair waits (_delay, counted down in Update: PairDelay seconds for a match, the
//    player's wrong-pair time for a miss) or until the next tap; the last pair of the level is resolved at
//    once.
// 5. OnDelayed resolves it: a match bursts (unless motion is reduced), fades and goes back to the pool, and
//    AddTilesToScore flies its points to the score bar and lights stars (Core::Stars), whose last callback
//    settles the pair (_animated -= 2); a miss turns both tiles back down and settles at once.
// PlayUntilOver reads only the counters: nothing is decided while _waitSwap is set; the level is won when
// _tileCollected reaches the tile count, and the steps-are-over window opens when _steps is spent and every
// pair has settled (_animated == 0).

#include "game/Screens/ScreenGame.h"

#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Localization/Localization.h"
#include "framework/core/PoolExtensions.h"
#include "framework/core/SceneObjectExtensions.h"
#include "framework/core/Session.h"
#include "framework/core/Sound.h"
#include "framework/core/WorldScreenRectangle.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Board/Desk.h"
#include "game/Board/Tile.h"
#include "game/Board/UiPoint.h"
#include "game/Model/DailyBoard.h"
#include "game/Model/Game.h"
#include "game/Model/GameHints.h"
#include "game/Model/Level.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/PlayerStatistics.h"
#include "game/Model/Signals.h"
#include "game/Model/Stars.h"
#include "game/Model/TileSet.h"
#include "game/Model/Translation.h"
#include "game/Screens/Header.h"
#include "game/Screens/LevelExit.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowLeaveLevel.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/AnalyticsSdkProvider.h"
#include "game/Services/GamePause.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/ParticleSystem.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/WidgetTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace Sources::UI {

using Behaviours::Desk;
using Behaviours::Tile;
using Core::Game;
using Platform::Vector2;
using Platform::Vector3;

namespace {

void Play(const std::shared_ptr<Tarvo::Sound>& sound) {
    if (sound) {
        sound->Play();
    }
}

const std::array<std::string_view, 1>& WithoutSdk() {
    static const std::array<std::string_view, 1> names{Core::AnalyticsSdkProvider::NAME};
    return names;
}

// Explosions of pairs found in quick succession can overlap; each burst lasts under a second.
constexpr int ExplosionsAtOnce = 8;

// Tweens running at once at the busiest moment of a level: every firefly of the steps left, with the score
// bar's and the stars', and the tiles' own.
constexpr int TweensAtOnce = 512;

// The effect pools are filled before the first level is played, so that no frame of play has to make an
// effect: a firefly for every step left at the end of the longest level, and one for each tile of a found
// pair still in flight.
void FillEffectPools(int mostSteps) {
    auto fill = [](Tarvo::PoolSerializable<Platform::ParticleSystem>& pool, int count) {
        if (pool.Template() != nullptr && pool.GetPool().SlotCount() == 0) {
            pool.Initialize(count);
            for (const auto& item : pool.GetPool().Items()) {
                if (item.Instance != nullptr) {
                    item.Instance->ReserveParticles();
                }
            }
        }
    };
    fill(Game::Config().vfx.Explosion(), ExplosionsAtOnce);
    fill(Game::Config().vfx.Firefly(), mostSteps + ScreenGame::ExtraSteps + ExplosionsAtOnce);
}

// An explosion deactivates itself when it has finished; it then goes back to its pool.
void CollectFinishedExplosions() {
    for (Platform::ParticleSystem* effect : Game::Config().vfx.Explosion()) {
        if (!effect->GetSceneObject().ActiveSelf()) {
            Tarvo::PoolExtensions::PushToPool(*effect);
        }
    }
}

Vector2 WorldXY(Platform::Component& component) {
    Vector3 p = component.GetTransform().Position();
    return {p.x, p.y};
}

} // namespace

Platform::Event<const LevelResult&>& ScreenGame::EventLevelFinished() {
    static Platform::ProcessWide<Platform::Event<const LevelResult&>> event;
    return event.Get(Platform::NothingHandler<const LevelResult&>());
}

namespace {

LevelResult& Last() {
    static Platform::ProcessWide<LevelResult> last;
    return last.Get();
}

} // namespace

const LevelResult& ScreenGame::LastResult() {
    return Last();
}

void ScreenGame::RaiseFinished(bool victory, int stars) {
    LevelResult result{_levelName, victory, stars, std::max(_steps, 0), _score, _stepsUsed, _playSeconds};
    Last() = result;
    RecordStatistics(result);
    EventLevelFinished().Raise(result);
}

void ScreenGame::RecordStatistics(const LevelResult& result) {
    const Level* level = Game::Data().Level;
    const bool extra = level != nullptr && level->IsExtra();
    // The daily board keeps its best in its own record, not among the levels'.
    Core::Statistics::AddGame(Core::Statistics::Record(),
                              {extra ? std::string_view() : std::string_view(result.level), result.victory,
                               result.stepsUsed, result.seconds});
    if (extra) {
        Core::Daily::AddGame(Core::Daily::Record(), Core::CalendarDate::Today(), result.victory,
                             result.stepsUsed, result.seconds);
    }
    _playSeconds = 0;
}

ScreenGame::ScreenGame() = default;
ScreenGame::~ScreenGame() = default;

void ScreenGame::VisitFields(Platform::FieldVisitor& v) {
    ViewScreen::VisitFields(v);
    Platform::Field(v, "tileTemplate", tileTemplate);
    Platform::Field(v, "buttonSettings", buttonSettings);
    Platform::Field(v, "buttonExit", buttonExit);
    Platform::Field(v, "stepsLabel", stepsLabel);
    Platform::Field(v, "scoreSlider", scoreSlider);
    Platform::Field(v, "timerSlider", timerSlider);
    Platform::Field(v, "starImages", starImages);
    Platform::Field(v, "fireflyScorePosition", fireflyScorePosition);
    Platform::Field(v, "settingsPanel", settingsPanel);
    Platform::Field(v, "settingsPanelCloser", settingsPanelCloser);
    Platform::Field(v, "boardArea", boardArea);
    Platform::Field(v, "levelLabel", levelLabel);
    Platform::Field(v, "test", test);
    Platform::Field(v, "background", background);
}

void ScreenGame::Awake() {
    ViewScreen::Awake();
    if (tileTemplate.Get() == nullptr) {
        throw std::runtime_error("ScreenGame: the tile template is not set");
    }
    _desk = std::make_unique<Desk>(*tileTemplate);
    _desk->EventSuccess().Add(Platform::Delegate<void(Tile&, Tile&)>::Bind<&ScreenGame::Collect>(this));
    _desk->EventFailed().Add(Platform::Delegate<void(Tile&, Tile&)>::Bind<&ScreenGame::Collect>(this));
    Tile::EventClicked().Add(Platform::Delegate<void(Tile&)>::Bind<&ScreenGame::TileOnEventClicked>(this));
    Tile::EventClicked().Add(Platform::Delegate<void(Tile&)>::Bind<&ScreenGame::TileOnEventClickedSound>());
    _desk->EventSuccess().Add(
        Platform::Delegate<void(Tile&, Tile&)>::Bind<&ScreenGame::DeskOnEventSuccessSound>());
    _desk->EventFailed().Add(
        Platform::Delegate<void(Tile&, Tile&)>::Bind<&ScreenGame::DeskOnEventFailedSound>());
    _desk->EventFailed().Add(
        Platform::Delegate<void(Tile&, Tile&)>::Bind<&ScreenGame::DeskOnEventFailedShake>());

    Platform::OnClick<&ScreenGame::ButtonExitOnClicked>(buttonExit, this);
    Platform::OnClick<&ScreenGame::ButtonSettingsOnClicked>(buttonSettings, this);
    Platform::OnClick<&ScreenGame::HideSettingsPanel>(settingsPanelCloser, this);
    if (fireflyScorePosition.Get() != nullptr) {
        _fireflyScorePosition = UiPoint::World(*fireflyScorePosition);
    }

    Platform::Device::EventScreenChanged().Add(
        Platform::Event<>::Handler::Bind<&ScreenGame::DeviceOnEventScreenChanged>(this));

    if (background) {
        Platform::SceneObject* object = Platform::SceneObject::Create("game_background");
        auto* renderer = object->AddComponent<Platform::SpriteRenderer>();
        renderer->sprite = background;
        renderer->sortingOrder = -1000;
        object->SetActive(false);
        _background = object;
    }
}

void ScreenGame::OnDestroy() {
    // The tile events are static: a destroyed screen must not be called by the next level's tiles.
    Tile::EventClicked().Remove(Platform::Delegate<void(Tile&)>::Bind<&ScreenGame::TileOnEventClicked>(this));
    Platform::Device::EventScreenChanged().Remove(
        Platform::Event<>::Handler::Bind<&ScreenGame::DeviceOnEventScreenChanged>(this));
    if (_desk) {
        _desk->Dispose();
        _desk.reset();
    }
    if (Platform::SceneObject* object = _background.Get()) {
        Platform::Object::Destroy(object);
    }
    ViewScreen::OnDestroy();
}

void ScreenGame::OnEnable() {
    ViewScreen::OnEnable();
    Tarvo::SceneObjectExtensions::HideObject(scoreSlider.Get());
    Tarvo::SceneObjectExtensions::HideObject(timerSlider.Get());
    HideSettingsPanel();
    ShowLevel();
    // The bar above the screens would cover the score bar; the board needs the whole screen.
    Header::Hide();
    PlaceBackground();
}

void ScreenGame::OfferTapHint() {
    const Level* level = Game::Data().Level;
    Core::GameHints& hints = Tarvo::Session<Core::GameHints>::Get();
    if (level == nullptr || hints.tapsCostSteps || level->IsExtra() || level->Index() != 0 ||
        level->GetChapter().Index() != 0) {
        return;
    }
    hints.tapsCostSteps = true;
    (void)Game::UI().Create<WindowHint>().Open();
}

std::string ScreenGame::LevelTitle(const Level& level) {
    auto& localization = Game::Localization();
    if (level.IsExtra()) {
        return localization.Translate(Translation::DailyBoard);
    }
    const std::string number = std::to_string(level.Order());
    return localization.Translate(Translation::LevelNumber, std::span(&number, 1));
}

void ScreenGame::ShowLevel() {
    const Level* level = Game::Data().Level;
    if (level == nullptr) {
        return;
    }
    ShowSteps(level->StepsCount());
    if (Platform::Text* label = levelLabel.Get()) {
        label->SetText(LevelTitle(*level));
    }
}

void ScreenGame::PlaceBackground() {
    Platform::SceneObject* object = _background.Get();
    if (object == nullptr) {
        return;
    }
    const Platform::Rect& rect = Game::Screen().Rect();
    auto* renderer = object->GetComponent<Platform::SpriteRenderer>();
    Vector2 size = renderer != nullptr && renderer->sprite ? renderer->sprite->WorldSize() : Vector2(1, 1);
    // Covers the whole view, cropping the picture rather than leaving bars.
    float scale = std::max(rect.width / std::max(size.x, 0.001f), rect.height / std::max(size.y, 0.001f));
    object->GetTransform().SetPosition(Vector3(rect.Center(), 10));
    object->GetTransform().localScale = Vector3(scale, scale, 1);
    object->SetActive(true);
}

void ScreenGame::PrepareForPlay() {
    int mostTiles = 0;
    int mostSteps = 0;
    int levels = 0;
    for (const auto& chapter : Game::Chapters()) {
        for (const auto& level : chapter->Levels()) {
            mostTiles = std::max(mostTiles, level->TileCount());
            mostSteps = std::max(mostSteps, level->StepsCount());
            ++levels;
        }
    }
    FillEffectPools(mostSteps);
    // The records the end of a level writes are loaded, with room for every level's best, before play.
    Core::Statistics::Record().levels.reserve(static_cast<std::size_t>(levels));
    (void)Core::Daily::Record();
    _desk->Reserve(mostTiles);
    Platform::TweenEngine::Reserve(TweensAtOnce);
    // The out-of-moves window is built now, while the board is dealt, not when the last move runs out.
    Game::UI().Prepare<WindowStepsAreOver>();
}

void ScreenGame::OnDisplayed() {
    ViewScreen::OnDisplayed();
    StartRoutine(GameProcess());
}

void ScreenGame::OnHide() {
    ViewScreen::OnHide();
    Platform::Tweens::KillAll();
    _delay = -1;
    _playing = false;
    _attempt = false;
    _dealt = false;
    // A level given up counts its time only; a finished one has counted everything.
    Core::Statistics::AddSeconds(Core::Statistics::Record(), _playSeconds);
    _playSeconds = 0;
    if (_desk) {
        _desk->Clear();
    }
    Tarvo::SceneObjectExtensions::HideObject(_background.Get());
    Header::Show();
}

void ScreenGame::DeviceOnEventScreenChanged() {
    // Laid out in the next Update, once the world rectangle has followed the screen too.
    _screenChanged = true;
}

void ScreenGame::FollowScreen() {
    _screenChanged = false;
    if (Platform::SceneObject* object = _background.Get(); object != nullptr && object->ActiveSelf()) {
        PlaceBackground();
    }
    const Platform::Rect area = PlaceLayoutMarks();
    const Level* level = Game::Data().Level;
    if (_dealt && level != nullptr && level->Preset() != nullptr) {
        _desk->Refit(*level->Preset(), area);
    }
}

Platform::Rect ScreenGame::PlaceLayoutMarks() {
    if (fireflyScorePosition.Get() != nullptr) {
        _fireflyScorePosition = UiPoint::World(*fireflyScorePosition);
    }
    const Platform::Rect area = BoardArea();
    if (Platform::Transform* marker = test.Get()) {
        marker->SetPosition(Vector3(area.Center(), 0));
        marker->localScale = Vector3(area.width, area.height, 0);
    }
    return area;
}

Platform::Rect ScreenGame::BoardArea() const {
    if (const Platform::RectTransform* rect = boardArea.Get()) {
        return UiPoint::WorldRect(*rect);
    }
    // The safe area less 2.5 % at each side, 12 % at the bottom and 10 % at the top.
    Platform::Rect area = Game::Screen().SafeArea();
    area.x += 0.025f * area.width;
    area.width -= 0.05f * area.width;
    area.y += 0.12f * area.height;
    area.height -= 0.22f * area.height;
    return area;
}

void ScreenGame::Update() {
    if (_screenChanged) {
        FollowScreen();
    }
    CollectFinishedExplosions();
    if (_playing) {
        _playSeconds += Platform::Time::DeltaTime();
    }
    if (_delay > 0) {
        _delay -= Platform::Time::DeltaTime();
        if (_delay <= 0) {
            OnDelayed();
        }
    }
}

void ScreenGame::OnBackKey() {
    if (Platform::SceneObject* panel = settingsPanel.Get(); panel != nullptr && panel->ActiveSelf()) {
        HideSettingsPanel();
        return;
    }
    // Once every pair is found, or the level is over, its end leads on by itself.
    if (!_attempt || _tileCollected == _tileCount) {
        return;
    }
    auto handler = Game::UI().Create<WindowLeaveLevel>().Open();
    handler->EventCompleted.Add(Platform::Delegate<void()>(this, [] { LevelExit::Leave(); }));
}

void ScreenGame::ButtonExitOnClicked() {
    LevelExit::Leave();
}

void ScreenGame::ButtonSettingsOnClicked() {
    if (Platform::SceneObject* panel = settingsPanel.Get()) {
        const bool open = !panel->ActiveSelf();
        panel->SetActive(open);
        if (Platform::Button* closer = settingsPanelCloser.Get()) {
            closer->GetSceneObject().SetActive(open);
        }
    }
}

void ScreenGame::HideSettingsPanel() {
    Tarvo::SceneObjectExtensions::HideObject(settingsPanel.Get());
    Tarvo::SceneObjectExtensions::HideObject(settingsPanelCloser.Get());
}

void ScreenGame::TileOnEventClickedSound(Tile&) {
    Play(Game::Config().sfx.swap);
}
void ScreenGame::DeskOnEventSuccessSound(Tile&, Tile&) {
    Play(Game::Config().sfx.found);
}
void ScreenGame::DeskOnEventFailedSound(Tile&, Tile&) {
    Play(Game::Config().sfx.miss);
}
void ScreenGame::DeskOnEventFailedShake(Tile& t1, Tile& t2) {
    if (!Core::Options::ReducedMotion()) {
        t1.Shake();
        t2.Shake();
    }
}

void ScreenGame::ShowSteps(int steps) {
    if (Platform::Text* label = stepsLabel.Get()) {
        label->SetText(std::to_string(steps));
    }
}

void ScreenGame::SetStarAlpha(float alpha) {
    for (auto& star : starImages) {
        if (Platform::CanvasGroup* group = star.Get()) {
            group->SetAlpha(alpha);
        }
    }
}

// The level, from the deal to the next screen.
Platform::Routine ScreenGame::GameProcess() {
    if (!Begin()) {
        co_return;
    }
    co_await Preview();
    co_await PlayUntilOver();
    co_await End();
}

bool ScreenGame::Begin() {
    Level* level = Game::Data().Level;
    if (level == nullptr || !Game::Data().Tiles) {
        Platform::Console::Error("ScreenGame: no level or tile set selected");
        return false;
    }
    _levelName = level->ToString();
    _tileCount = level->TileCount();
    _stepsUsed = 0;
    _playSeconds = 0;
    PrepareForPlay();
    _attempt = true;

    Tarvo::AnalyticsEvent::Create("game", _levelName, "started").SendWithout(WithoutSdk());
    Platform::AnalyticsSdk::NewProgressionEvent(Platform::ProgressionStatus::Start, _levelName);
    Core::Signals::Game::Start().Dispatch();

    _animated = 0;
    _delay = -1;
    _tile1.Reset();
    _tile2.Reset();
    _waitSwap = false;
    _steps = level->StepsCount();
    ShowSteps(_steps);
    _tileCollected = 0;
    _desk->Reset();
    ShowLevel();
    if (Platform::Slider* slider = scoreSlider.Get()) {
        slider->GetSceneObject().SetActive(false);
        slider->SetValue(0);
    }
    _score = 0;
    _outcomeReported = false;
    SetStarAlpha(0);
    Platform::Tweens::KillAll();
    // The layout is placed by now, which it is not when the screen object is created.
    const Platform::Rect area = PlaceLayoutMarks();
    if (level->IsExtra()) {
        _desk->Spawn(*Game::Data().Tiles, *level->Preset(), area, true, level->Deal());
    } else {
        _desk->Spawn(*Game::Data().Tiles, *level->Preset(), area, true);
    }
    _dealt = true;
    OfferTapHint();
    return true;
}

Platform::Routine ScreenGame::Preview() {
    co_await Platform::WaitForSeconds{0.25};
    // One second per pair.
    const int ticks = _tileCount / 2;
    if (Platform::Slider* slider = timerSlider.Get()) {
        slider->GetSceneObject().SetActive(true);
        slider->SetValue(1);
    }
    for (int i = ticks - 1; i >= 0; --i) {
        co_await Platform::WaitForSeconds{1.0};
        Play(Game::Config().sfx.timerTick);
        if (Platform::Slider* slider = timerSlider.Get()) {
            Platform::DoValue(*slider, static_cast<float>(i) / static_cast<float>(ticks), 0.25f);
        }
    }
    co_await Platform::WaitForSeconds{0.25};
}

Platform::Routine ScreenGame::PlayUntilOver() {
    Play(Game::Config().sfx.levelStart);
    _desk->HideTiles();
    Tarvo::SceneObjectExtensions::ShowObject(scoreSlider.Get());
    Tarvo::SceneObjectExtensions::HideObject(timerSlider.Get());
    Tile::SetIsInteractable(true);
    _playing = true;
    co_await Platform::WaitForNextFrame{};

    while (true) {
        // A tapped tile's pair is still open: the counters are not settled.
        if (_waitSwap) {
            co_await Platform::WaitForNextFrame{};
            continue;
        }
        // Finding the last pair with the last step wins: that is asked first.
        bool over = _tileCollected == _tileCount;
        // Nothing is offered while the game waits (the leave window, the turn message).
        if (!over && _steps <= 0 && _animated == 0 && !Core::GamePause::IsPaused()) {
            co_await OfferMoreSteps();
            over = _steps <= 0;
        }
        if (over) {
            if (!IsLeaving()) {
                co_await Platform::WaitForSeconds{0.25};
            }
            co_return;
        }
        co_await Platform::WaitForNextFrame{};
    }
}

Platform::Routine ScreenGame::OfferMoreSteps() {
    Core::Signals::Game::OutOfMoves().Dispatch();
    Tarvo::AnalyticsEvent::Create("game", _levelName, "moves", "out");
    auto handler = Game::UI().Create<WindowStepsAreOver>().Open(ExtraSteps);
    co_await handler;
    if (handler->Result()) {
        Tarvo::AnalyticsEvent::Create("game", _levelName, "moves", "earned");
        Tile::SetIsInteractable(true);
        _steps = ExtraSteps;
        ShowSteps(_steps);
    }
}

Platform::Routine ScreenGame::End() {
    _playing = false;
    _attempt = false;
    const bool lose = IsLost();
    ReportOutcome();
    _delay = -1;
    _tile1.Reset();
    _tile2.Reset();
    Tile::SetIsInteractable(false);

    if (lose) {
        Play(Game::Config().sfx.defeat);
        if (!IsLeaving()) {
            co_await Platform::WaitForSeconds{0.25};
        }
        _desk->DropTiles();
        Core::Signals::Game::Lose().Dispatch();
    } else {
        Core::Signals::Game::Victory().Dispatch();
        co_await GameVictory();
        RaiseFinished(true, _lastStars);
    }

    Game::Config().vfx.Explosion().ReleaseAll();
    Game::Config().vfx.Firefly().ReleaseAll();
    // The screen switched to is not disturbed: its tweens run on, and it is not switched to again.
    if (IsLeaving()) {
        co_return;
    }
    Platform::Tweens::KillAll();
    if (lose) {
        LevelExit::Leave();
    } else {
        Game::UI().TransitionTo<ScreenVictory>();
    }
}

bool ScreenGame::IsLeaving() {
    return Game::UI().ActiveScreen() != this;
}

bool ScreenGame::IsLost() const noexcept {
    return _steps <= 0 && _tileCollected < _tileCount;
}

void ScreenGame::ReportOutcome() {
    if (_outcomeReported) {
        return;
    }
    _outcomeReported = true;
    const bool lose = IsLost();
    Platform::Console::Log(lose ? "GameComplete. Lose:True" : "GameComplete. Lose:False");
    Tarvo::AnalyticsEvent::Create("game", _levelName, lose ? "defeat" : "victory").SendWithout(WithoutSdk());
    Platform::AnalyticsSdk::NewProgressionEvent(
        lose ? Platform::ProgressionStatus::Fail : Platform::ProgressionStatus::Complete, _levelName);
    // A victory is finished once its score has been counted up.
    if (lose) {
        RaiseFinished(false, 0);
    }
}

void ScreenGame::TileOnEventClicked(Tile&) {
    HideSettingsPanel();
    _waitSwap = true;
    _steps -= 1;
    _stepsUsed += 1;
    _animated += 1;
    Tile::SetIsInteractable(_steps > 0);
    if (_steps < 0) {
        _score = 0;
    }
    ShowSteps(_steps);
    if (_delay > 0) {
        OnDelayed();
    }
}

void ScreenGame::Collect(Tile& t1, Tile& t2) {
    if (_delay > 0) {
        OnDelayed();
    }
    // A wrong pair stays up as long as the player chose; a found one always the same.
    _delay = t1.Image() == t2.Image() ? PairDelay : Core::Options::WrongPairSeconds();
    _tile1 = &t1;
    _tile2 = &t2;
    Level* level = Game::Data().Level;
    if (t1.Image() == t2.Image() && level != nullptr && _tileCollected + 2 == level->TileCount()) {
        _delay = 0;
        OnDelayed();
    }
}

void ScreenGame::OnDelayed() {
    _waitSwap = false;
    _delay = 0;
    Tile* t1 = _tile1.Get();
    Tile* t2 = _tile2.Get();
    _tile1.Reset();
    _tile2.Reset();
    if (t1 == nullptr || t2 == nullptr) {
        return;
    }
    if (t1->Image() == t2->Image()) {
        _tileCollected += 2;
        // With reduced motion the pair only fades: no burst flies out of it.
        if (!Core::Options::ReducedMotion()) {
            for (Tile* tile : {t1, t2}) {
                if (Platform::ParticleSystem* effect = Game::Config().vfx.Explosion().Pull()) {
                    effect->GetTransform().SetPosition(tile->GetTransform().Position());
                    effect->GetSceneObject().SetActive(true);
                }
            }
        }
        Play(Game::Config().sfx.explosion);
        Platform::Ref<Tile> first(t1);
        Platform::Ref<Tile> second(t2);
        Platform::Tweens::NewSequence()
            .Append(t1->TweenFade(0, 0.3f))
            .Join(t2->TweenFade(0, 0.3f))
            .AppendCallback([first, second] {
                if (Tile* a = first.Get()) {
                    Tarvo::PoolExtensions::PushToPool(*a);
                }
                if (Tile* b = second.Get()) {
                    Tarvo::PoolExtensions::PushToPool(*b);
                }
            });
        AddTilesToScore(WorldXY(*t1), WorldXY(*t2));
    } else {
        t1->Close(0, true);
        t2->Close(0, true);
        _animated -= 2;
    }
}

std::array<Vector3, 3> ScreenGame::CreatePath(Vector2 from, Vector2 to) {
    const float h = Game::Screen().Rect().height;
    return {Vector3(to, 0), Vector3(from.x, h / 6, 0), Vector3(to.x, -h / 6, 0)};
}

void ScreenGame::AddTilesToScore(Vector2 pos1, Vector2 pos2) {
    Level* level = Game::Data().Level;
    _score += 2;
    const float fraction = static_cast<float>(_score) / static_cast<float>(level->StepsCount());

    auto& pool = Game::Config().vfx.Firefly();
    Platform::ParticleSystem* f1 = pool.Pull();
    Platform::ParticleSystem* f2 = pool.Pull();
    f1->GetSceneObject().SetActive(false);
    f2->GetSceneObject().SetActive(false);
    f1->GetTransform().SetPosition(Vector3(pos1, 0));
    f2->GetTransform().SetPosition(Vector3(pos2, 0));
    Platform::Ref<Platform::ParticleSystem> r1(f1);
    Platform::Ref<Platform::ParticleSystem> r2(f2);

    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // With reduced motion the points travel unseen: the score bar fills at the same moments.
    const bool flying = !Core::Options::ReducedMotion();
    sequence.AppendInterval(0.15f).AppendCallback([r1, r2, flying] {
        Play(Game::Config().sfx.fireflyLaunch);
        if (flying) {
            Tarvo::SceneObjectExtensions::ShowObject(r1.Get());
            Tarvo::SceneObjectExtensions::ShowObject(r2.Get());
        }
    });
    const auto path1 = CreatePath(pos1, _fireflyScorePosition);
    const auto path2 = CreatePath(pos2, _fireflyScorePosition);
    sequence.Insert(0.15f, Platform::DoPath(f1->GetTransform(), path1, 0.35f));
    sequence.Insert(0.30f, Platform::DoPath(f2->GetTransform(), path2, 0.35f));
    sequence.AppendCallback([r1, r2] {
        if (Platform::ParticleSystem* a = r1.Get()) {
            Tarvo::PoolExtensions::PushToPool(*a);
        }
        if (Platform::ParticleSystem* b = r2.Get()) {
            Tarvo::PoolExtensions::PushToPool(*b);
        }
        Play(Game::Config().sfx.fireflyCollect);
    });
    if (Platform::Slider* slider = scoreSlider.Get()) {
        sequence.Append(Platform::DoValue(*slider, fraction, 0.15f));
    }
    const int stars = Core::Stars::For(fraction);
    for (int i = 0; i < stars && i < static_cast<int>(starImages.size()); ++i) {
        Platform::CanvasGroup* star = starImages[static_cast<std::size_t>(i)].Get();
        if (star == nullptr || star->Alpha() >= 1) {
            continue;
        }
        if (flying) {
            sequence.Append(
                Platform::DoPunchScale(star->GetTransform(), Vector3(0.45f, 0.45f, 0), 0.15f, 1, 1));
            sequence.Join(Platform::DoFade(*star, 1, 0.15f));
        } else {
            sequence.Append(Platform::DoFade(*star, 1, 0.15f));
        }
        sequence.AppendInterval(0.15f);
    }
    Platform::Ref<ScreenGame> self(this);
    sequence.AppendCallback([self] {
        if (ScreenGame* screen = self.Get()) {
            screen->_animated -= 2;
        }
    });
}

void ScreenGame::PushStar(Platform::CanvasGroup& star) {
    star.SetAlpha(0.1f);
    if (!Core::Options::ReducedMotion()) {
        Platform::DoPunchScale(star.GetTransform(), Vector3(0.45f, 0.45f, 0), 0.25f, 1, 1);
    }
    Platform::DoFade(star, 1, 0.25f);
}

void ScreenGame::AddStepsToScore(int& stars, float& time) {
    Level* level = Game::Data().Level;
    _score += _steps;
    const float fraction = static_cast<float>(_score) / static_cast<float>(level->StepsCount());

    const Vector2 labelPosition = stepsLabel.Get() != nullptr ? UiPoint::World(*stepsLabel) : Vector2(0, 0);
    const auto path = CreatePath(labelPosition, _fireflyScorePosition);
    auto& pool = Game::Config().vfx.Firefly();
    Platform::Ref<ScreenGame> self(this);
    const int steps = _steps;
    const bool flying = !Core::Options::ReducedMotion();
    for (int i = 0; i < steps; ++i) {
        Platform::ParticleSystem* firefly = pool.Pull();
        firefly->GetSceneObject().SetActive(false);
        firefly->GetTransform().SetPosition(Vector3(labelPosition, 0));
        Platform::Ref<Platform::ParticleSystem> ref(firefly);
        const int left = steps - (i + 1);
        Platform::DoPath(firefly->GetTransform(), path, 0.45f)
            .SetDelay(static_cast<float>(i) * 0.15f)
            .OnStart([self, ref, left, i, flying] {
                if (flying) {
                    Tarvo::SceneObjectExtensions::ShowObject(ref.Get());
                }
                if (ScreenGame* screen = self.Get()) {
                    screen->ShowSteps(left);
                }
                if (i % 2 == 0) {
                    Play(Game::Config().sfx.fireflyLaunch);
                }
            })
            .OnComplete([ref, i] {
                if (Platform::ParticleSystem* p = ref.Get()) {
                    Tarvo::PoolExtensions::PushToPool(*p);
                }
                if (i % 2 == 1) {
                    Play(Game::Config().sfx.fireflyCollect);
                }
            });
    }
    stars = Core::Stars::ForVictory(fraction);

    if (Platform::Slider* slider = scoreSlider.Get()) {
        Platform::DoValue(*slider, fraction, static_cast<float>(steps) * 0.15f)
            .SetDelay(0.45f)
            .OnUpdate([self] {
                ScreenGame* screen = self.Get();
                if (screen == nullptr || screen->scoreSlider.Get() == nullptr) {
                    return;
                }
                const std::size_t lit =
                    static_cast<std::size_t>(Core::Stars::For(screen->scoreSlider->Value()));
                for (std::size_t k = 0; k < screen->starImages.size() && k < lit; ++k) {
                    Platform::CanvasGroup* star = screen->starImages[k].Get();
                    if (star != nullptr && star->Alpha() < 0.02f) {
                        PushStar(*star);
                    }
                }
            });
    }
    time = static_cast<float>(steps) * 0.15f + 0.45f;
}

Platform::Routine ScreenGame::GameVictory() {
    int stars = 0;
    float time = 0;
    AddStepsToScore(stars, time);
    _lastStars = stars;
    // Stars never go down; an extra level's record is its own and shows this game's.
    if (Level* level = Game::Data().Level; level != nullptr && (level->Stars() < stars || level->IsExtra())) {
        level->SetStars(stars);
    }
    co_await Platform::WaitForSeconds{time + 0.25};
    Play(Game::Config().sfx.victory);
}

Platform::SceneObject* ScreenGame::FirstFocus() {
    // In reading order: the highest row first, each from the left.
    Tile* first = nullptr;
    if (_desk) {
        for (Tile* tile : _desk->Tiles()) {
            if (tile->IsOpened() || tile->IsAnimated() || !tile->GetSceneObject().ActiveInHierarchy()) {
                continue;
            }
            const Vector3 p = tile->GetTransform().Position();
            const Vector3 q = first != nullptr ? first->GetTransform().Position() : p;
            if (first == nullptr || p.y > q.y + 0.5f || (std::abs(p.y - q.y) <= 0.5f && p.x < q.x)) {
                first = tile;
            }
        }
    }
    return first != nullptr ? &first->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
