// The error of data-file loading, as the readers of this folder throw it: the core's LoadError,
// so that a fault keeps its file, path, line and column all the way to whoever shows it.
#pragma once

#include "platform/core/load_error.h"

namespace platform::assets {

using core::Location;

class DataError : public core::LoadError {
public:
    using core::LoadError::LoadError;
};

} // namespace platform::assets
