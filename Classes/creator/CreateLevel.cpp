// CreateLevel: the creator's board, a level whose painted picture is never taken as solved.
#include "creator/CreateLevel.h"

#include "GameElements/ListenerDispatcher.h"

CreateLevel* CreateLevel::createWith(ColorTheme* theme) {
    auto* level = new CreateLevel();
    return engine::autoreleaseOrDelete(level, level->initWith(theme));
}
