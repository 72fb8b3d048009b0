/*
 * Aborts, after printing the name, when a shared object name is empty or contains "/" or NUL.
 */
#include "core/platform/object_name.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvane {

void requirePlainObjectName(std::string_view name) {
    // The view has length 2 so that NUL is searched for too.
    if (!name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos) return;
    std::fprintf(stderr, "corvane: invalid shared object name \"%s\"\n", std::string(name).c_str());
    std::abort();
}

}  // namespace corvane
