#pragma once
// String replacement, splitting that keeps the delimiters, and capitalisation.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace Tarvo {

class StringExtensions {
public:
    StringExtensions() = delete;

    // The pieces of a text between delimiter characters and, in their places, each delimiter as a
    // one-character string; empty pieces are not produced. Produced one piece at a time as it is walked;
    // the sequence keeps its own copy of the text.
    class SplitAndKeepSequence {
    public:
        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string*;
            using reference = const std::string&;

            Iterator() = default;
            reference operator*() const noexcept { return _current; }
            pointer operator->() const noexcept { return &_current; }
            Iterator& operator++() {
                Advance();
                return *this;
            }
            void operator++(int) { Advance(); }
            friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
                return a._done == b._done &&
                       (a._done || (a._start == b._start && a._pendingDelimiter == b._pendingDelimiter));
            }

        private:
            friend class SplitAndKeepSequence;
            explicit Iterator(const SplitAndKeepSequence* sequence) : _sequence(sequence), _done(false) {
                Advance();
            }
            void Advance();

            const SplitAndKeepSequence* _sequence = nullptr;
            std::size_t _start = 0;
            // A delimiter found after a piece, produced next.
            std::size_t _pendingDelimiter = std::string::npos;
            std::string _current;
            bool _done = true;
        };

        SplitAndKeepSequence(std::string text, std::string delims)
            : _text(std::move(text)), _delims(std::move(delims)) {}

        [[nodiscard]] Iterator begin() const { return Iterator(this); }
        [[nodiscard]] Iterator end() const noexcept { return Iterator(); }

    private:
        std::string _text;
        std::string _delims;
    };

    // The text with the first occurrence of search replaced; unchanged when there is none.
    [[nodiscard]] static std::string ReplaceFirst(std::string_view text, std::string_view search,
                                                  std::string_view replace);
    [[nodiscard]] static SplitAndKeepSequence SplitAndKeep(std::string_view s, std::string_view delims);
    // The first character in upper case (ASCII, Latin-1, Greek and Cyrillic letters in UTF-8), the rest
    // unchanged. An empty text stays empty.
    [[nodiscard]] static std::string ToFirstUpper(std::string_view s);
};

} // namespace Tarvo
