#pragma once
// Deep copy of a live object tree. Components are copied through their
// fields (the same fields a template sets); references that point inside
// the source tree are remapped to the copy, references outside stay as
// they are. The copy is placed under `parent` as the source is placed under
// its own parent (same local placement); creation hooks of its active
// objects run at once, in tree order, and start hooks are queued.

namespace engine {

class Object;

Object& instantiate(Object& source, Object* parent);

}  // namespace engine
