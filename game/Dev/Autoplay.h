#pragma once
// The built-in player: plays levels through the same input a player gives, a mouse's presses and releases,
// key presses or gamepad buttons pushed into SDL's queue (for keys and buttons it moves the focus to what it
// wants, the shortest way, and activates it), from the menu through the chapter to the level and the victory
// screen and on. A perfect bot remembers every tile it has seen face up; a human bot forgets each remembered
// tile with a seeded probability before every move. It plays as a player makes a first pass: the levels of
// the open chapters in order, then, while a blocked chapter waits for stars, the levels with the fewest stars
// again. One line per finished level goes to standard output; after the last one, or once every open level
// has three stars and nothing is left to play (said in a last line), the application quits.

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class CommandLine;
class Component;
class SceneObject;
class Sprite;
struct Options;
} // namespace Platform

namespace Sources {
class Level;
}

namespace Sources::Behaviours {
class Tile;
}
namespace Sources::UI {
struct LevelResult;
class WindowStepsAreOver;
} // namespace Sources::UI

namespace Sources::Dev {

class Autoplay {
public:
    enum class Bot { Perfect, Human };
    enum class Input { Pointer, Keyboard, Gamepad };

    struct Settings {
        int levels = 0;
        Bot bot = Bot::Perfect;
        // Chance that a human bot forgets a remembered tile before a move.
        double forget = 0.2;
        // Watch the rewarded video when the steps are over (else decline it).
        bool watchRewarded = false;
        Input input = Input::Pointer;
        // At least this many seconds of unscaled game time between two clicks; 0: as fast as the screens
        // take them.
        double pace = 0;
        unsigned seed = 1;
    };

    // --autoplay N, --bot perfect|human, --bot-forget P, --rewarded watch|decline, --bot-pace SECONDS,
    // --input pointer|keyboard|gamepad.
    static void DefineOptions(Platform::CommandLine& commandLine);
    // An error text for bad values; empty when fine (also when --autoplay is not given).
    [[nodiscard]] static std::string ReadSettings(const Platform::Options& options, Settings& settings);

    // Start-up hook, once the first scene has loaded (after the frame loop's): starts the player when the
    // command line asked for it.
    static void Initialize();

    explicit Autoplay(Settings settings, std::FILE* output = stdout);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;
    ~Autoplay();

    // Runs on the frame loop until the levels are played; then asks the application to quit.
    Platform::Routine Run();
    // One frame's look at the game and at most one action.
    void Step();

    [[nodiscard]] int Finished() const noexcept { return _finished; }
    [[nodiscard]] int Victories() const noexcept { return _victories; }
    [[nodiscard]] bool IsDone() const noexcept { return _nothingLeft || _finished >= _settings.levels; }
    // Every level of the open chapters has three stars.
    [[nodiscard]] bool IsNothingLeft() const noexcept { return _nothingLeft; }

    // The level a player makes the next step of progress on: the first level without stars of the first open
    // chapter that has one, else the level with the fewest stars below three; null when nothing is left.
    [[nodiscard]] static Level* FindTarget();

private:
    void ScreenGameOnEventLevelFinished(const UI::LevelResult& result);
    void Click(const Platform::Vector2& screen);
    // Taps the object, or moves the focus to it and activates it, by the input the player uses.
    void Activate(const Platform::Component& target);
    // One press towards the target: showing the focus, a step along the shortest way, or the activation.
    void Navigate(const Platform::SceneObject& target);
    void Press(Platform::InputAction action);
    bool HandleFullScreenAd();
    bool HandleDialog();
    void HandleStepsAreOver(UI::WindowStepsAreOver& window);
    void PlayMenu();
    void PlayChapter();
    void PlayLevel();
    void PlayVictory();
    void Observe();
    void Forget();
    void Remember(const Behaviours::Tile* tile, const Platform::Sprite* picture);
    [[nodiscard]] const Platform::Sprite* Recall(const Behaviours::Tile* tile) const;

    Settings _settings;
    std::FILE* _output;
    std::mt19937 _random;
    int _finished = 0;
    int _victories = 0;
    int _cooldown = 0;
    double _nextClick = 0;
    int _dialogFrames = 0;
    // Rewarded videos watched in the level being played.
    int _rewardedWatched = 0;
    bool _inLevel = false;
    bool _nothingLeft = false;
    // What the bot knows of the board: tile -> picture, sorted by tile. Flat and reused, like the lists of
    // tiles below, so that the player adds no allocation to the frames it plays.
    using Memory = std::pair<const Behaviours::Tile*, const Platform::Sprite*>;
    std::vector<Memory> _memory;
    std::vector<Behaviours::Tile*> _tiles;
    std::vector<Behaviours::Tile*> _closed;
    std::vector<Behaviours::Tile*> _unknown;
    Platform::Ref<Behaviours::Tile> _first;
    // The tile the focus is on its way to: chosen once, not again at every press of the way.
    Platform::Ref<Behaviours::Tile> _planned;
    // The search for the way: the targets' parents and the first press that led to each. Reused.
    std::vector<int> _wayFrom;
    std::vector<Platform::InputAction> _wayPress;
    std::vector<int> _wayQueue;
};

} // namespace Sources::Dev
