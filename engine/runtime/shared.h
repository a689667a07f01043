#pragma once
// The one owning form of an asset that many show and none changes (a sprite, a sound clip, a video clip):
// shared and immutable, freed when its last holder lets it go. A Ref<T> is the non-owning handle of objects
// and components; this is the owning one of assets.

#include <memory>

namespace Ombrel::Engine {

// A shared, immutable asset of type T.
template <class T>
using Shared = std::shared_ptr<const T>;

}  // namespace Ombrel::Engine
