#pragma once
// The bridge to the host's Java classes. The host defines its classes by
// their Java names (a class object with the static methods and, where the
// class has one, a constructor); the game reaches them through JavaClass and
// JavaInstance, naming methods and passing plain C++ values, which are boxed
// on the way (see java_value.h).
//
// A class the host does not define, a method it does not have and an
// argument or result of the wrong type are JavaExceptions: a façade that
// catches them can take its defined path where no host is present. The
// bridge is one per context (bridge::install) and is used from the main
// thread; the host's own threads call only the proxies handed to them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/java_object.h"
#include "engine/bridge/java_value.h"

namespace engine {

class Context;

class JavaBridge {
  public:
    using Constructor = std::function<JavaObjectPtr(const JavaArgs& args)>;

    // The context's bridge; a context without one has no host classes.
    static JavaBridge* of(Context& context);

    // Defines (or replaces) a class: `statics` holds its static methods;
    // `constructor` is empty for a class that cannot be constructed.
    void defineClass(const std::string& name, JavaObjectPtr statics, Constructor constructor = {});
    bool hasClass(const std::string& name) const { return classes_.count(name) != 0; }

    // ClassNotFound when the class is not defined.
    JavaObject& classObject(const std::string& name);
    JavaObjectPtr construct(const std::string& name, const std::vector<JavaValue>& args);

  private:
    struct ClassEntry {
        JavaObjectPtr statics;
        Constructor constructor;
    };
    ClassEntry& entry(const std::string& name);

    std::map<std::string, ClassEntry> classes_;
};

// An instance of a host class, by handle.
class JavaInstance {
  public:
    JavaInstance() = default;
    explicit JavaInstance(JavaObjectPtr object) : object_(std::move(object)) {}

    bool valid() const { return object_ != nullptr; }
    const JavaObjectPtr& object() const { return object_; }

    // Calls the method with the boxed arguments and reads the result as R.
    template <class R = void, class... A>
    R call(const std::string& method, A&&... args) const {
        return unbox<R>(target().call(method, {box(std::forward<A>(args))...}), method);
    }

  private:
    JavaObject& target() const;
    JavaObjectPtr object_;
};

// A host class, by Java name. Taking the handle of a class the host does not
// define is a JavaException (ClassNotFound).
class JavaClass {
  public:
    JavaClass(Context& context, std::string name);

    const std::string& name() const { return name_; }

    template <class R = void, class... A>
    R callStatic(const std::string& method, A&&... args) const {
        return unbox<R>(bridge_->classObject(name_).call(method, {box(std::forward<A>(args))...}),
                        method);
    }
    // A new instance through the class's constructor.
    template <class... A>
    JavaInstance construct(A&&... args) const {
        return JavaInstance(bridge_->construct(name_, {box(std::forward<A>(args))...}));
    }

  private:
    JavaBridge* bridge_;
    std::string name_;
};

// A JavaObjectPtr result read straight into a JavaInstance.
template <>
inline JavaInstance unbox<JavaInstance>(const JavaValue& value, std::string_view method) {
    return JavaInstance(unbox<JavaObjectPtr>(value, method));
}
inline JavaValue box(const JavaInstance& instance) { return instance.object(); }

}  // namespace engine
