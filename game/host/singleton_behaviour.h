#pragma once
// SingletonBehaviour<T>: the single scene behaviour of type T, found or
// created on first use of Instance():
//   1. the instance taken before, while it lives;
//   2. else an active T anywhere in the loaded scenes;
//   3. else a new scene object "Singleton of <T's type name>" carrying a T;
// and Init() runs on the instance taken in step 2 or 3, so once per
// instance. Destroying any T clears the instance; the next use finds or
// creates another. The instance is kept per engine context.

#include <string>

#include "engine/core/component.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace town {

template <class T>
class SingletonBehaviour : public engine::Behaviour {
  public:
    static T& Instance() {
        engine::Context& context = engine::Context::current();
        Slot& slot = context.single<Slot>();
        if (T* kept = slot.instance.get()) return *kept;
        T* found = findActive(context);
        if (!found) {
            engine::Object& object =
                engine::Object::createRoot(context, "Singleton of " + std::string(T::kTypeName));
            found = &object.addComponent<T>();
        }
        slot.instance = engine::Handle<T>(found);
        found->Init();
        return *found;
    }

    virtual void Init() {}

    void onDestroy() override { context().template single<Slot>().instance.reset(); }

  private:
    struct Slot {
        engine::Handle<T> instance;
    };

    static T* findActive(engine::Context& context) {
        for (engine::Object* root : context.scenes().roots()) {
            for (T* candidate : root->getComponentsInChildren<T>()) {
                if (candidate->isActiveAndEnabled() && !candidate->isDestroyed()) return candidate;
            }
        }
        return nullptr;
    }
};

}  // namespace town
