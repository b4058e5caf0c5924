#pragma once
// Boxed values crossing the Java bridge: the arguments of host calls and of
// the host's calls into interface proxies, and their results. A value is
// null, a boolean, an int, a float, a double, a String, a String[], a handle
// of a host object or a game-side interface proxy.
//
// Every failure of the bridge (a class or method the host does not have,
// an argument or result of the wrong type, an error inside the host) is a
// JavaException, so a caller can catch it and take its own defined path.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
class JavaProxy;

using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<JavaProxy>;
using JavaStringArray = std::vector<std::string>;
using JavaValue = std::variant<std::monostate, bool, std::int32_t, float, double, std::string,
                               JavaStringArray, JavaObjectPtr, JavaProxyPtr>;

// Java's name of a value's type: "null", "boolean", "int", "float",
// "double", "String", "String[]", "Object", "Proxy".
const char* javaTypeName(const JavaValue& value);

template <class T>
const char* javaTypeNameOf();

class JavaException : public std::runtime_error {
  public:
    enum class Kind { ClassNotFound, NoSuchMethod, BadArgument, BadResult, HostError };
    JavaException(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// The arguments of one call, with typed access that names the method in its
// error: argument i is read as exactly the boxed type asked for.
class JavaArgs {
  public:
    JavaArgs(std::string method, std::vector<JavaValue> values)
        : method_(std::move(method)), values_(std::move(values)) {}

    const std::string& method() const { return method_; }
    std::size_t size() const { return values_.size(); }
    const JavaValue& operator[](std::size_t i) const { return values_.at(i); }
    const std::vector<JavaValue>& values() const { return values_; }
    bool isNull(std::size_t i) const {
        return std::holds_alternative<std::monostate>(values_.at(i));
    }

    template <class T>
    const T& get(std::size_t i) const {
        if (i >= values_.size())
            throw JavaException(JavaException::Kind::BadArgument,
                                method_ + ": no argument " + std::to_string(i));
        if (const T* value = std::get_if<T>(&values_[i])) return *value;
        throw JavaException(JavaException::Kind::BadArgument,
                            method_ + ": argument " + std::to_string(i) + " is " +
                                javaTypeName(values_[i]) + ", not " + javaTypeNameOf<T>());
    }

  private:
    std::string method_;
    std::vector<JavaValue> values_;
};

// Boxing of the game's C++ values into bridge values.
inline JavaValue box(const JavaValue& value) { return value; }
inline JavaValue box(std::nullptr_t) { return std::monostate{}; }
inline JavaValue box(bool value) { return value; }
inline JavaValue box(int value) { return static_cast<std::int32_t>(value); }
inline JavaValue box(float value) { return value; }
inline JavaValue box(double value) { return value; }
inline JavaValue box(const char* value) { return std::string(value); }
inline JavaValue box(std::string value) { return value; }
inline JavaValue box(std::string_view value) { return std::string(value); }
inline JavaValue box(JavaStringArray value) { return value; }
inline JavaValue box(JavaObjectPtr value) { return value; }
JavaValue box(const JavaProxyPtr& value);
template <class P>
requires std::is_base_of_v<JavaProxy, P> JavaValue box(const std::shared_ptr<P>& proxy) {
    return box(JavaProxyPtr(proxy));
}

// Reads a result as T (void discards it); a result of another type is a
// JavaException naming the method.
template <class T>
T unbox(const JavaValue& value, std::string_view method) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        if (const T* typed = std::get_if<T>(&value)) return *typed;
        throw JavaException(JavaException::Kind::BadResult, std::string(method) + " returned " +
                                                                javaTypeName(value) + ", not " +
                                                                javaTypeNameOf<T>());
    }
}

}  // namespace engine
