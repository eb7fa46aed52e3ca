#include "game/Model/Signals.h"

#include "platform/Statics.h"

#include <memory>

namespace Sources::Core {

namespace {

// A type of its own each, so that the signals' debug lines tell them apart.
struct VictorySignal final : Tarvo::Signal<> {};
struct LoseSignal final : Tarvo::Signal<> {};
struct OutOfMovesSignal final : Tarvo::Signal<> {};
struct StartSignal final : Tarvo::Signal<> {};

// Created together on first use, in declaration order.
struct GameSignals {
    VictorySignal victory;
    LoseSignal lose;
    OutOfMovesSignal outOfMoves;
    StartSignal start;
};

GameSignals& S() {
    static Platform::ProcessWide<GameSignals> signals;
    return signals.Get();
}

} // namespace

Tarvo::Signal<>& Signals::Game::Victory() {
    return S().victory;
}
Tarvo::Signal<>& Signals::Game::Lose() {
    return S().lose;
}
Tarvo::Signal<>& Signals::Game::OutOfMoves() {
    return S().outOfMoves;
}
Tarvo::Signal<>& Signals::Game::Start() {
    return S().start;
}

} // namespace Sources::Core
