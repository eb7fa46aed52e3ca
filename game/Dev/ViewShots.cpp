#include "game/Dev/ViewShots.h"

#include "framework/core/Logger.h"
#include "framework/ui/UiManagementSystem.h"
#include "framework/ui/ViewShading.h"
#include "game/Board/Desk.h"
#include "game/Board/Tile.h"
#include "game/Model/Game.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/TurnDeviceMessage.h"
#include "platform/Application.h"
#include "platform/Screenshot.h"
#include "platform/Statics.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

namespace Sources::Dev {

namespace {

using View = Tarvo::UI::Implementation::ViewComponent;

struct State {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> written;
    // The views pictured since they were last hidden (a screen covered by a dialog stays in the list), so
    // that each showing is pictured once.
    std::vector<Platform::Ref<View>> shown;
    // The turn-your-device message was pictured since it last came up.
    bool turnMessageShown = false;
    int counter = 0;
};

Platform::ProcessWide<State>& Holder() {
    static Platform::ProcessWide<State> state;
    return state;
}

// Fully shown; a level once its board is dealt and turned down, ready for the first tap; a victory once its
// stars are in.
bool IsOpen(const View& view) {
    if (!view.IsDisplayed() || view.State() != Tarvo::UI::ViewState::Displayed) {
        return false;
    }
    if (const auto* victory = dynamic_cast<const UI::ScreenVictory*>(&view)) {
        return victory->StarsShown();
    }
    const auto* level = dynamic_cast<const UI::ScreenGame*>(&view);
    if (level == nullptr) {
        return true;
    }
    if (!level->IsPlaying() || level->GetDesk() == nullptr) {
        return false;
    }
    for (const Behaviours::Tile* tile : level->GetDesk()->Tiles()) {
        if (tile->IsAnimated()) {
            return false;
        }
    }
    return true;
}

void Picture(State& s, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d_", ++s.counter);
    std::filesystem::path file = s.folder / (number + name + ".png");
    if (Platform::Screenshot::Capture(file)) {
        s.written.push_back(file);
        Tarvo::Logger<ViewShots>::Info("wrote " + file.string());
    }
}

} // namespace

bool ViewShots::Start(Platform::Application& app, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Tarvo::Logger<ViewShots>::Error("cannot make the pictures folder " + folder.string() + ": " +
                                        error.message());
        return false;
    }
    // A second start in the same run begins the numbering again.
    State& state = Holder().Get();
    state = State{};
    state.folder = folder;
    app.Stage(Platform::FrameStage::EndOfFrame)
        .Add(Platform::Delegate<void()>::Bind<&ViewShots::OnEndOfFrame>());
    return true;
}

void ViewShots::Take(const std::string& name) {
    if (State* s = Holder().Find()) {
        Picture(*s, name);
    }
}

bool ViewShots::IsStarted() {
    return Holder().Find() != nullptr;
}

const std::vector<std::filesystem::path>& ViewShots::Written() {
    static const std::vector<std::filesystem::path> none;
    const State* s = Holder().Find();
    return s != nullptr ? s->written : none;
}

void ViewShots::OnEndOfFrame() {
    State* s = Holder().Find();
    Tarvo::UI::UiManagementSystem* ui = Core::Game::FindUI();
    if (s == nullptr || ui == nullptr) {
        return;
    }
    // Over everything: while it is up, the views under it are not pictured.
    if (UI::TurnDeviceMessage::IsShown()) {
        if (!s->turnMessageShown) {
            s->turnMessageShown = true;
            Picture(*s, "TurnDeviceMessage");
        }
        return;
    }
    s->turnMessageShown = false;
    std::erase_if(s->shown, [](const Platform::Ref<View>& view) {
        return view.Get() == nullptr || !view->IsDisplayed();
    });

    std::vector<View*> candidates;
    if (View* screen = ui->ActiveScreen()) {
        candidates.push_back(screen);
    }
    for (const auto& dialog : ui->DialogLayer().Views()) {
        if (dialog.Get() != nullptr && dynamic_cast<Tarvo::UI::ViewShading*>(dialog.Get()) == nullptr) {
            candidates.push_back(dialog.Get());
        }
    }
    for (View* view : candidates) {
        if (!IsOpen(*view)) {
            continue;
        }
        bool already = std::any_of(s->shown.begin(), s->shown.end(),
                                   [view](const Platform::Ref<View>& shown) { return shown.Get() == view; });
        if (already) {
            continue;
        }
        s->shown.emplace_back(view);
        Picture(*s, view->TypeName());
    }
}

} // namespace Sources::Dev
