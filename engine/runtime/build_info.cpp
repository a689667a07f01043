/*
 * Answers false when OMBREL_RELEASE_BUILD is defined at compile time, otherwise true.
 */
#include "engine/runtime/build_info.h"

namespace Ombrel::Engine {

bool BuildInfo::IsDevelopmentBuildCompiled() {
#if defined(OMBREL_RELEASE_BUILD)
    return false;
#else
    return true;
#endif
}

}  // namespace Ombrel::Engine
