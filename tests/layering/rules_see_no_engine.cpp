// The board's rules must not see the engine: a rule is tested without a Director.
#include "engine/core/Director.h"
