#pragma once
// Runs a callback and reports its exception to the console instead of letting it end the frame.

#include "platform/Console.h"

#include <exception>

namespace Platform {

template <class F> void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Console::Exception(e);
    } catch (...) {
        Console::Error("unknown exception");
    }
}

} // namespace Platform
