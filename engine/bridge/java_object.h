#pragma once
// The two kinds of objects a bridge call can name.
//
// JavaObject is an instance of a host class. The host defines its methods
// by name and number of arguments (Java overloads of one name differ in
// their arguments; the ones the game calls differ in their number), and
// call() runs the one asked for with the boxed arguments.
//
// JavaProxy is a game-side object that implements a Java interface of the
// host by method name. The host keeps the proxies handed to it and calls
// invoke() on its own threads whenever it likes, so a proxy's invoke must
// only touch state that is safe to reach from another thread. A method the
// proxy does not implement is a JavaException for the host to deal with.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/bridge/java_value.h"

namespace engine {

class JavaObject {
  public:
    using Method = std::function<JavaValue(const JavaArgs& args)>;

    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    const std::string& className() const { return className_; }
    bool hasMethod(const std::string& name, std::size_t arity) const;
    // Runs the method; NoSuchMethod when this class has no such method.
    JavaValue call(const std::string& name, const std::vector<JavaValue>& args);

  protected:
    void defineMethod(std::string name, std::size_t arity, Method method);

  private:
    std::string className_;
    std::map<std::pair<std::string, std::size_t>, Method> methods_;
};

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
  public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& interfaceName() const { return interfaceName_; }
    // Called by the host, on any thread. The default implements nothing.
    virtual JavaValue invoke(const std::string& method, const JavaArgs& args);

  protected:
    // The error for a method this proxy does not implement.
    JavaException noSuchMethod(const std::string& method) const;

  private:
    std::string interfaceName_;
};

}  // namespace engine
