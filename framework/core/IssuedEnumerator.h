/*
 * A forward iterator holds a pointer to the slot vector and an index into it. Construction and
 * each increment move the index on until it rests on an issued slot or reaches the end. The vector
 * is not copied, so it must outlive the walk.
 */
#pragma once
// Walks a pool's slots in index order and yields only the issued instances.

#include "framework/core/PoolItem.h"

#include <iterator>
#include <vector>

namespace Tarvo::Implementation {

template <class T> class IssuedEnumerator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    IssuedEnumerator() = default;
    IssuedEnumerator(const std::vector<PoolItem<T>>* items, std::size_t index)
        : _items(items), _index(index) {
        SkipToIssued();
    }

    reference operator*() const { return (*_items)[_index].Instance; }
    pointer operator->() const { return &(*_items)[_index].Instance; }
    IssuedEnumerator& operator++() {
        ++_index;
        SkipToIssued();
        return *this;
    }
    IssuedEnumerator operator++(int) {
        IssuedEnumerator before = *this;
        ++*this;
        return before;
    }
    // The walk reads the live slot list, so an end compares by position.
    friend bool operator==(const IssuedEnumerator& a, const IssuedEnumerator& b) noexcept {
        return a.Position() == b.Position();
    }

private:
    // Caps the index at the present size: with 25 slots, an end made at index 40 equals a walk
    // that stopped at 25.
    [[nodiscard]] std::size_t Position() const noexcept {
        return _items == nullptr ? 0 : std::min(_index, _items->size());
    }
    void SkipToIssued() {
        while (_items != nullptr && _index < _items->size()) {
            const PoolItem<T>& item = (*_items)[_index];
            // Tested only while advancing, so an item returned after the walk stopped on it is
            // still yielded.
            if (item.State == PoolItemState::Issued && item.Instance && !item.IsLost()) {
                return;
            }
            ++_index;
        }
    }

    const std::vector<PoolItem<T>>* _items = nullptr;
    std::size_t _index = 0;
};

} // namespace Tarvo::Implementation
