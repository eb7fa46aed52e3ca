#pragma once
// A weighted random choice: an item of weight w occupies w consecutive values of [0, Total), in the order
// the items were added.

#include "platform/Console.h"
#include "platform/Random.h"

#include <string>
#include <vector>

namespace Tarvo {

template <class T> class Chooser {
public:
    [[nodiscard]] int Total() const noexcept { return _total; }
    void SetTotal(int total) noexcept { _total = total; }

    // A weight of 0 is ignored. Weights are expected to be positive.
    void Add(T item, int weight) {
        if (weight == 0) {
            return;
        }
        _items.push_back(std::move(item));
        _weights.push_back(weight);
        _total += weight;
    }

    void Add(const Chooser& other) {
        _items.insert(_items.end(), other._items.begin(), other._items.end());
        _weights.insert(_weights.end(), other._weights.begin(), other._weights.end());
        _total += other._total;
    }

    void Clear() {
        _items.clear();
        _weights.clear();
        _total = 0;
    }

    // Default (with an error line) outside [0, Total).
    [[nodiscard]] T Choice(int choiceWeight) const {
        if (choiceWeight < 0 || choiceWeight >= _total) {
            Platform::Console::Error("Choice index out of range. Choice: " + std::to_string(choiceWeight) +
                                     " Total:" + std::to_string(_total));
            return T{};
        }
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (choiceWeight < _weights[i]) {
                return _items[i];
            }
            choiceWeight -= _weights[i];
        }
        return _items.empty() ? T{} : _items[0];
    }

    [[nodiscard]] T ChoiceRandom() const { return Choice(Platform::Random::Range(0, _total)); }

    [[nodiscard]] const std::vector<T>& Items() const noexcept { return _items; }
    [[nodiscard]] const std::vector<int>& Weights() const noexcept { return _weights; }

private:
    int _total = 0;
    std::vector<T> _items;
    std::vector<int> _weights;
};

} // namespace Tarvo
