#pragma once
// The framework's failure kinds for misuse, each with a fixed message text; callers and tests tell them
// apart by type.

#include "framework/core/ArgumentError.h"
#include "framework/core/InvalidOperationError.h"
#include "framework/core/NotImplementedError.h"
#include "framework/core/NullReferenceError.h"
