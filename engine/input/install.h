#pragma once
// Puts the input state into the context (context.single<Input>()) and samples
// it at the start of every frame.

namespace engine {

class Context;
class Input;

Input& installInput(Context& context);

}  // namespace engine
