#pragma once

#include <QSize>

#include "simulations/kit/module_descriptor.h"

namespace corvane {

// A descriptor's size (the kit's own type, Qt-free) as Qt's.
inline QSize toQSize(SizeI size) { return {size.width, size.height}; }

}  // namespace corvane
