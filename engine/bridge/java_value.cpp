/*
 * Supplies the type names used in the bridge's error messages, for a value at hand or for a type
 * alone.
 */
#include "engine/bridge/java_value.h"

#include "engine/bridge/java_object.h"

namespace engine {

namespace {

// Indexed by the variant's index(), so the order must match JavaValue's alternatives: an
// std::int32_t has index 2, "int".
constexpr const char* kTypeNames[] = {"null",   "boolean",  "int",    "float", "double",
                                      "String", "String[]", "Object", "Proxy"};

}  // namespace

const char* javaTypeName(const JavaValue& value) { return kTypeNames[value.index()]; }

template <class T>
const char* javaTypeNameOf() {
    return kTypeNames[JavaValue(std::in_place_type<T>).index()];
}

// The template's body is visible only here, so a type that other sources name needs its
// instantiation in this list to link.
template const char* javaTypeNameOf<std::monostate>();
template const char* javaTypeNameOf<bool>();
template const char* javaTypeNameOf<std::int32_t>();
template const char* javaTypeNameOf<float>();
template const char* javaTypeNameOf<double>();
template const char* javaTypeNameOf<std::string>();
template const char* javaTypeNameOf<JavaStringArray>();
template const char* javaTypeNameOf<JavaObjectPtr>();
template const char* javaTypeNameOf<JavaProxyPtr>();

JavaValue box(const JavaProxyPtr& value) { return value; }

}  // namespace engine
