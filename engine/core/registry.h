#pragma once
// Component types by registered name: templates and scenes name a
// component's type, and the deep copy of instantiate creates the copy's
// components through the same factories.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;

class ComponentRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    template <class T>
    void add() {
        factories_[std::string(T::kTypeName)] = [] { return std::make_shared<T>(); };
    }
    void add(std::string name, Factory factory) {
        factories_[std::move(name)] = std::move(factory);
    }
    bool has(std::string_view name) const { return factories_.count(std::string(name)) > 0; }
    // A new component of that type, or nullptr when the name is unknown.
    std::shared_ptr<Component> create(std::string_view name) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
