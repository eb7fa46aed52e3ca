#include "game/Model/Signals.h"

#include "platform/Statics.h"

#include <memory>

namespace Sources::Core {

namespace {

// Created together on first use, in declaration order.
struct GameSignals {
    Tarvo::Signal<> victory;
    Tarvo::Signal<> lose;
    Tarvo::Signal<> outOfMoves;
    Tarvo::Signal<> start;
};

GameSignals& S() {
    static std::unique_ptr<GameSignals> s;
    if (!s) {
        s = std::make_unique<GameSignals>();
        Platform::Statics::OnReset([] { s.reset(); });
    }
    return *s;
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
