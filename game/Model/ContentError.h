#pragma once
// Content the game cannot start without is missing or cannot be read. The launcher names it in one line and
// ends the run with status 1.

#include <stdexcept>

namespace Sources::Core {

class ContentError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Sources::Core
