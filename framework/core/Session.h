#pragma once
// One persisted record per type T for the whole run: loaded through the session provider on the first
// Get, shared by reference with every caller, and written back by the provider's EventSave (raised when
// the application is suspended).
//
//     GameSession& session = Session<GameSession>::Get();
//     session.chapters[0].levels[2].stars = 3;   // saved at the next suspend

#include "framework/core/ISessionProvider.h"
#include "framework/core/Service.h"
#include "platform/Console.h"
#include "platform/Statics.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarvo {

template <class T> class Session {
public:
    Session() = delete;

    // The live record, loaded first if none is loaded yet.
    static T& Get() { return *Shared(); }
    [[nodiscard]] static std::shared_ptr<T> Shared() {
        if (!S().value) {
            Initialize();
        }
        return S().value;
    }

    // Moves the record type to another storage group: a loaded record is saved under the old group and
    // replaced by the one stored under the new group.
    static void ChangeGroup(const std::string& group) {
        auto& s = S();
        if (group == s.group) {
            return;
        }
        if (!s.value) {
            s.group = group;
            return;
        }
        Save();
        s.group = group;
        // A caller may still hold the old record; it stays valid, although it is no longer saved.
        s.retired.push_back(std::move(s.value));
        s.value = Service<ISessionProvider>::Instance().template Load<T>(s.group, s.key);
    }

    // Writes the live record under the current group and name.
    static void Save() {
        auto& s = S();
        if (s.value) {
            Service<ISessionProvider>::Instance().Save(s.group, s.key, *s.value);
        }
    }

    // First load; called by Get.
    static void Initialize() {
        auto& s = S();
        auto& provider = Service<ISessionProvider>::Instance();
        s.key = Platform::SimpleTypeName<T>();
        s.value = provider.template Load<T>(s.group, s.key);
        provider.AddEventSave(Platform::Delegate<void()>::template Bind<&Session<T>::Save>());
    }

    [[nodiscard]] static const std::string& Group() { return S().group; }
    [[nodiscard]] static bool IsLoaded() { return S().value != nullptr; }

private:
    struct State {
        std::string group = "general";
        std::string key;
        std::shared_ptr<T> value;
        std::vector<std::shared_ptr<T>> retired;
    };

    static State& S() {
        static Platform::ProcessWide<State> state;
        return state.Get();
    }
};

} // namespace Tarvo
