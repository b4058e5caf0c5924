/*
 * Holds the host's classes by name and reports a missing class, constructor or object as a
 * JavaException. JavaClass checks its name when it is made, but each later call looks the class up
 * again, so a redefined class takes effect at once.
 */
#include "engine/bridge/java_bridge.h"

#include "engine/core/context.h"

namespace engine {

JavaBridge* JavaBridge::of(Context& context) { return context.findSingle<JavaBridge>(); }

void JavaBridge::defineClass(const std::string& name, JavaObjectPtr statics,
                             Constructor constructor) {
    // Replaces the whole entry: redefining a class without a constructor drops the earlier one.
    classes_[name] = ClassEntry{std::move(statics), std::move(constructor)};
}

JavaBridge::ClassEntry& JavaBridge::entry(const std::string& name) {
    auto it = classes_.find(name);
    if (it == classes_.end())
        throw JavaException(JavaException::Kind::ClassNotFound, "no host class " + name);
    return it->second;
}

JavaObject& JavaBridge::classObject(const std::string& name) { return *entry(name).statics; }

JavaObjectPtr JavaBridge::construct(const std::string& name, const std::vector<JavaValue>& args) {
    ClassEntry& found = entry(name);
    if (!found.constructor)
        throw JavaException(JavaException::Kind::NoSuchMethod, name + " has no constructor");
    JavaObjectPtr object = found.constructor(JavaArgs(name + ".<init>", args));
    // A null result becomes an error here, so the JavaInstance that JavaClass::construct() returns
    // is always valid.
    if (!object)
        throw JavaException(JavaException::Kind::HostError, name + ": construction failed");
    return object;
}

JavaObject& JavaInstance::target() const {
    if (!object_)
        throw JavaException(JavaException::Kind::HostError, "call on a null object handle");
    return *object_;
}

JavaClass::JavaClass(Context& context, std::string name)
    : bridge_(JavaBridge::of(context)), name_(std::move(name)) {
    // The null test comes first because a context may have no bridge; both cases give the same
    // ClassNotFound.
    if (!bridge_ || !bridge_->hasClass(name_))
        throw JavaException(JavaException::Kind::ClassNotFound, "no host class " + name_);
}

}  // namespace engine
