/*
 * Makes AuthoredTween available under the type name that content uses.
 */
#include "engine/sequence/sequence_types.h"

#include "engine/core/type_registry.h"
#include "engine/sequence/authored_tween.h"

namespace engine {

void register_sequence_types() { TypeRegistry::instance().add<AuthoredTween>("AuthoredTween"); }

}  // namespace engine
