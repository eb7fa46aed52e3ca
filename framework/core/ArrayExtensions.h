#pragma once
// List access and removal at the ends or at random, and the shuffle that lays out the board. "Default" is
// the empty value of the element type (nullptr, zero, an all-zero record). Random draws come from the
// platform's global generator, uniform in [0, n).

#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarvo {

class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    template <class T> [[nodiscard]] static T First(std::span<const T> source) {
        return source.empty() ? T{} : source.front();
    }
    template <class T> [[nodiscard]] static T First(const std::vector<T>& source) {
        return First(std::span<const T>(source));
    }

    template <class T> [[nodiscard]] static T Last(std::span<const T> source) {
        return source.empty() ? T{} : source.back();
    }
    template <class T> [[nodiscard]] static T Last(const std::vector<T>& source) {
        return Last(std::span<const T>(source));
    }

    template <class T> [[nodiscard]] static T GetRandom(std::span<const T> source) {
        return source.empty() ? T{} : source[Draw(source.size())];
    }
    template <class T> [[nodiscard]] static T GetRandom(const std::vector<T>& source) {
        return GetRandom(std::span<const T>(source));
    }

    // -1 when the list is empty.
    template <class T> [[nodiscard]] static int GetRandomIndex(std::span<const T> source) {
        return source.empty() ? -1 : static_cast<int>(Draw(source.size()));
    }
    template <class T> [[nodiscard]] static int GetRandomIndex(const std::vector<T>& source) {
        return GetRandomIndex(std::span<const T>(source));
    }

    // The first element equal to obj, or -1.
    template <class T, class U> [[nodiscard]] static int IndexOf(std::span<const T> list, const U& obj) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == obj) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    template <class T, class U> [[nodiscard]] static int IndexOf(const std::vector<T>& list, const U& obj) {
        return IndexOf(std::span<const T>(list), obj);
    }

    // Removes and returns the element at index; default and nothing removed when index is past the end.
    template <class T> static T Pick(std::vector<T>& source, int index) {
        if (index < 0) {
            throw std::out_of_range("Pick: negative index");
        }
        if (static_cast<std::size_t>(index) >= source.size()) {
            return T{};
        }
        T item = std::move(source[static_cast<std::size_t>(index)]);
        source.erase(source.begin() + index);
        return item;
    }
    template <class T> static T PickFirst(std::vector<T>& source) {
        return source.empty() ? T{} : Pick(source, 0);
    }
    template <class T> static T PickLast(std::vector<T>& source) {
        return source.empty() ? T{} : Pick(source, static_cast<int>(source.size()) - 1);
    }
    template <class T> static T PickRandom(std::vector<T>& source) {
        return source.empty() ? T{} : Pick(source, static_cast<int>(Draw(source.size())));
    }

    // Removes count elements from index on and returns them in their former order.
    template <class T> static std::vector<T> PickRange(std::vector<T>& source, int index, int count) {
        if (index < 0 || count < 0 ||
            static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > source.size()) {
            throw std::out_of_range("PickRange: the range lies outside the list");
        }
        auto first = source.begin() + index;
        auto last = first + count;
        std::vector<T> picked(std::make_move_iterator(first), std::make_move_iterator(last));
        source.erase(first, last);
        return picked;
    }

    // n = count; while n > 1: k = random in [0, n), n = n - 1, exchange the elements at k and n.
    template <class T> static void Shuffle(std::span<T> list) {
        std::size_t n = list.size();
        while (n > 1) {
            const std::size_t k = Draw(n);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
    template <class T> static void Shuffle(std::vector<T>& list) { Shuffle(std::span<T>(list)); }

    // Does nothing unless the indexes differ and both lie in the list.
    template <class T> static void Swap(std::span<T> list, int indexOne, int indexTwo) {
        const auto count = static_cast<int>(list.size());
        if (indexOne == indexTwo || indexOne < 0 || indexTwo < 0 || indexOne >= count || indexTwo >= count) {
            return;
        }
        using std::swap;
        swap(list[static_cast<std::size_t>(indexOne)], list[static_cast<std::size_t>(indexTwo)]);
    }
    template <class T> static void Swap(std::vector<T>& list, int indexOne, int indexTwo) {
        Swap(std::span<T>(list), indexOne, indexTwo);
    }

    // For lists of components (pointers or handles): a random element whose scene object is itself active.
    // Every element is looked at once, from a random start, wrapping past the end.
    template <class T> static bool TryGetRandomFromActive(std::span<const T> source, T& item) {
        return TryGetRandomWhere(source, item, true);
    }
    template <class T> static bool TryGetRandomFromActive(const std::vector<T>& source, T& item) {
        return TryGetRandomWhere(std::span<const T>(source), item, true);
    }
    // The same for elements whose scene object is itself inactive.
    template <class T> static bool TryGetRandomFromInactive(std::span<const T> source, T& item) {
        return TryGetRandomWhere(source, item, false);
    }
    template <class T> static bool TryGetRandomFromInactive(const std::vector<T>& source, T& item) {
        return TryGetRandomWhere(std::span<const T>(source), item, false);
    }

private:
    [[nodiscard]] static std::size_t Draw(std::size_t count) {
        return static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(count)));
    }

    template <class C> static const Platform::SceneObject* ObjectOf(C* component) {
        return component != nullptr ? &component->GetSceneObject() : nullptr;
    }
    template <class C> static const Platform::SceneObject* ObjectOf(const Platform::Ref<C>& component) {
        return ObjectOf(component.Get());
    }

    template <class T> static bool TryGetRandomWhere(std::span<const T> source, T& item, bool active) {
        item = T{};
        if (source.empty()) {
            return false;
        }
        const std::size_t count = source.size();
        const std::size_t start = Draw(count);
        for (std::size_t i = 0; i < count; ++i) {
            const T& candidate = source[(start + i) % count];
            const Platform::SceneObject* object = ObjectOf(candidate);
            if (object != nullptr && object->ActiveSelf() == active) {
                item = candidate;
                return true;
            }
        }
        return false;
    }
};

} // namespace Tarvo
