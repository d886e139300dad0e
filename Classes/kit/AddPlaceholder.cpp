// AddPlaceholder: the logo at banner size.
#include "kit/AddPlaceholder.h"

#include "kit/SharpText.h"

#include "engine/scene/Scale9Sprite.h"

AddPlaceholder* AddPlaceholder::createWith(ColorTheme* theme) {
    auto* placeholder = new AddPlaceholder();
    return engine::autoreleaseOrDelete(placeholder, placeholder->initWith(theme));
}

bool AddPlaceholder::initWith(ColorTheme* theme) {
    if (!LogoTitle::initWith(theme))
        return false;
    _subtitle->setFontSize(20);
    _title->setFontSize(56);
    _underline->setVisible(false);
    return true;
}
