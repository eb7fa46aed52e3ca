#pragma once

namespace Tarvo::Implementation {

// Where a pool's slot is: lying in the pool, handed out, or gone for good (its index is reused).
enum class PoolItemState { Pooled = 0, Issued = 1, Destroyed = 2 };

} // namespace Tarvo::Implementation
