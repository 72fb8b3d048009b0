/*
 * Builds the guard's mutex name and releases the guard on destruction.
 */
#include "core/platform/single_instance.h"

namespace corvane {

std::string SingleInstance::mutexName(std::string_view id) { return "Local\\corvane_" + std::string(id); }

SingleInstance::~SingleInstance() { release(); }

}  // namespace corvane
