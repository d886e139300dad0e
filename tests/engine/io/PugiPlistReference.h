// The pugixml-based plist reader, the reference for the single-pass reader in the differential tests.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace enginetest {

// What engine::plist::parse answered when it read through pugixml's document tree.
bool referencePlistParse(const std::string& xml, engine::Value& out, std::string& reason);

} // namespace enginetest
