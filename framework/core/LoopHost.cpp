/*
 * Starts each of the host's events from a NothingHandler of the matching signature;
 * Loop::Initialize adds the forwarding handlers afterwards.
 */
#include "framework/core/LoopHost.h"

namespace Tarvo::Internal {

using Platform::NothingHandler;

LoopHost::LoopHost()
    : EventStart(NothingHandler<>()), EventQuit(NothingHandler<>()), EventFocus(NothingHandler<bool>()),
      EventPause(NothingHandler<bool>()), EventUpdate(NothingHandler<>()),
      EventAfterUpdate(NothingHandler<>()), EventFixedStep(NothingHandler<>()) {}

} // namespace Tarvo::Internal
