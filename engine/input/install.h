#pragma once
// The input module in a context: the input state (context.single<Input>()),
// sampled at the start of every frame.

namespace engine {
class Context;
}

namespace engine::input {

void install(Context& context);

}  // namespace engine::input
