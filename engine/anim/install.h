#pragma once
// The animation module in a context: the component types templates can name
// (Armature, ArmatureRenderer). Where their pictures and animation data come
// from is connected apart (anim_sources.h).

namespace engine {
class Context;
}

namespace engine::anim {

void install(Context& context);

}  // namespace engine::anim
