#pragma once
// Implemented by every signal class, so that signals of any arity can be kept together.

namespace Tarvo {

class ISignal {
public:
    virtual ~ISignal() = default;
};

} // namespace Tarvo
