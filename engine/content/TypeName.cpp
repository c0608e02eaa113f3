/*
 * Demangles C++ type names, falling back to the mangled input on failure.
 */
#include "engine/content/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string DemangledName(const char* mangled) {
    int status = 0;
    // The result is allocated with malloc, so the deleter must be std::free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

} // namespace engine
