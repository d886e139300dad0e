// The colour map of a puzzle: colour key to RGB colour, ordered by key.
#pragma once

#include "engine/base/Color.h"

#include <map>

using ColorMap = std::map<int, engine::Color3B>;
