#pragma once
// Readable C++ type names for error messages ("game::IUserSaveModel", not "N4game14IUserSaveModelE").
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const char* mangled);
inline std::string TypeName(const std::type_info& type) { return DemangledName(type.name()); }
template <class T> std::string TypeName() { return DemangledName(typeid(T).name()); }

} // namespace engine
