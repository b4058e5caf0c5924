#pragma once
// weakCall: the listener or timed action a component adds for itself. It
// holds the component (or object) by a weak handle and calls `action` on it
// while it exists; once it has gone the call does nothing. `action` is a
// member function or anything callable with the component. The bound
// `arguments` follow the component, and the arguments the call itself gets
// (an event's payload) follow those:
//   button->onClick.addListener(engine::weakCall(*this, &StartGame::Play));
//   addClick(open, engine::weakCall(*this, &GameUIController::openTab, tab));
//   waits.wait(item, engine::weakCall(*this, &CPItem::showIcon));  // showIcon(SpriteRef)

#include <functional>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

template <class T, class Action, class... Arguments>
auto weakCall(T& component, Action action, Arguments... arguments) {
    return [self = Handle<T>(&component), action = std::move(action),
            ... arguments = std::move(arguments)](auto&&... payload) {
        if (T* alive = self.get())
            std::invoke(action, *alive, arguments..., std::forward<decltype(payload)>(payload)...);
    };
}

}  // namespace engine
