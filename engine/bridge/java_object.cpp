/*
 * Runs host methods for the game and supplies the refusal for proxy methods that are not
 * implemented. Methods are found by name and argument count alone; argument types are checked only
 * when the method reads them through JavaArgs::get().
 */
#include "engine/bridge/java_object.h"

namespace engine {

bool JavaObject::hasMethod(const std::string& name, std::size_t arity) const {
    return methods_.count({name, arity}) != 0;
}

JavaValue JavaObject::call(const std::string& name, const std::vector<JavaValue>& args) {
    auto it = methods_.find({name, args.size()});
    if (it == methods_.end()) {
        throw JavaException(JavaException::Kind::NoSuchMethod, "no method " + name + " with " +
                                                                   std::to_string(args.size()) +
                                                                   " arguments in " + className_);
    }
    try {
        return it->second(JavaArgs(className_ + "." + name, args));
    } catch (const JavaException&) {
        // This handler must precede the general one: JavaException is itself a std::exception and
        // would otherwise be rewrapped as HostError, losing its kind.
        throw;
    } catch (const std::exception& error) {
        // Whatever else goes wrong inside the host reaches the caller as a host error.
        throw JavaException(JavaException::Kind::HostError,
                            className_ + "." + name + ": " + error.what());
    }
}

void JavaObject::defineMethod(std::string name, std::size_t arity, Method method) {
    // A second definition with the same name and arity replaces the first.
    methods_[{std::move(name), arity}] = std::move(method);
}

JavaValue JavaProxy::invoke(const std::string& method, const JavaArgs&) {
    throw noSuchMethod(method);
}

// Returns the exception instead of throwing it, so an overriding invoke() can throw it itself.
JavaException JavaProxy::noSuchMethod(const std::string& method) const {
    return JavaException(JavaException::Kind::NoSuchMethod,
                         "proxy of " + interfaceName_ + " does not implement " + method);
}

}  // namespace engine
