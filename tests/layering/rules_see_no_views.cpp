// The board's rules must not see the level controller or any view above them.
#include "gameplay/Level.h"
