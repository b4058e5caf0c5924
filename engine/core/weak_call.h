#pragma once
// weakCall: the listener or timed action a component adds for itself. It
// holds the component by a weak handle and calls `action` on it while it
// exists; once the component has gone the call does nothing. `action` is a
// member function (then `arguments` follow the component) or anything
// callable with the component:
//   button->onClick.addListener(engine::weakCall(*this, &StartGame::Play));
//   addClick(open, engine::weakCall(*this, &GameUIController::openTab, tab));

#include <functional>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

template <class T, class Action, class... Arguments>
auto weakCall(T& component, Action action, Arguments... arguments) {
    return [self = Handle<T>(&component), action = std::move(action),
            ... arguments = std::move(arguments)] {
        if (T* alive = self.get()) std::invoke(action, *alive, arguments...);
    };
}

}  // namespace engine
