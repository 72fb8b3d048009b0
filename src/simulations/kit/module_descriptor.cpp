/*
 * Computes the default window size: for example, an 800×600 scene with a 100-pixel bottom panel
 * gets 816×774.
 */
#include "simulations/kit/module_descriptor.h"

namespace corvane {

SizeI ModuleDescriptor::defaultWindowSize() const {
    SizeI size{logicalSize.width + 16, logicalSize.height + 34 + 40};
    if (controlsPlacement == ControlsPlacement::right)
        size.width += panelExtent;
    else
        size.height += panelExtent;
    return size;
}

}  // namespace corvane
