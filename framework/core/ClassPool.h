#pragma once
// A static stack of reusable objects of one type (argument-less constructible), one stack per type. Pulling
// from an empty stack makes a new object; pushing grows the stack when it is full, and it never shrinks.

#include "platform/Statics.h"

#include <memory>
#include <vector>

namespace Tarvo {

template <class T> class ClassPool {
public:
    ClassPool() = delete;

    // Replaces the content with `capacity` new objects.
    static void Initialize(int capacity) {
        auto& s = S();
        s.instances.clear();
        s.instances.resize(static_cast<std::size_t>(capacity < 0 ? 0 : capacity));
        for (auto& slot : s.instances) {
            slot = std::make_unique<T>();
        }
        s.count = static_cast<int>(s.instances.size());
    }

    // The most recently pushed object, or a new one when the stack is empty.
    [[nodiscard]] static std::unique_ptr<T> Pull() {
        auto& s = S();
        if (s.count == 0) {
            return std::make_unique<T>();
        }
        --s.count;
        return std::move(s.instances[static_cast<std::size_t>(s.count)]);
    }

    static void Push(std::unique_ptr<T> instance) {
        if (!instance) {
            return;
        }
        auto& s = S();
        if (static_cast<std::size_t>(s.count) == s.instances.size()) {
            s.instances.resize(s.instances.size() + 1);
        }
        s.instances[static_cast<std::size_t>(s.count)] = std::move(instance);
        ++s.count;
    }

    [[nodiscard]] static int Count() { return S().count; }
    [[nodiscard]] static int Capacity() { return static_cast<int>(S().instances.size()); }

private:
    struct State {
        std::vector<std::unique_ptr<T>> instances;
        int count = 0;
    };

    static State& S() {
        static Platform::ProcessWide<State> state;
        return state.Get();
    }
};

} // namespace Tarvo
