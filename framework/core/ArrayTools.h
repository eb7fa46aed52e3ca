#pragma once
// Growth and removal on arrays kept by value and replaced by the resized array.

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Tarvo {

class ArrayTools {
public:
    ArrayTools() = delete;

    template <class T, class U> static void Add(std::vector<T>& array, U&& item) {
        array.push_back(std::forward<U>(item));
    }

    // Moves every later element one place forward and shrinks the array by one.
    template <class T> static void Remove(std::vector<T>& array, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
            throw std::out_of_range("ArrayTools::Remove: index outside the array");
        }
        array.erase(array.begin() + index);
    }

    // Removes the first element equal to item; false when there is none. For arrays of numbers, where a
    // number would read as an index, use RemoveItem.
    template <class T>
    requires(!std::is_arithmetic_v<T>) static bool Remove(std::vector<T>& array, const T& item) {
        return RemoveItem(array, item);
    }

    template <class T> static bool RemoveItem(std::vector<T>& array, const T& item) {
        auto it = std::find(array.begin(), array.end(), item);
        if (it == array.end()) {
            return false;
        }
        array.erase(it);
        return true;
    }
};

} // namespace Tarvo
