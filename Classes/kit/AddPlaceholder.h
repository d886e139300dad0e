// AddPlaceholder: a smaller logo without underline, holding the advertising banner's place.
#pragma once

#include "kit/LogoTitle.h"

class AddPlaceholder : public LogoTitle {
public:
    static AddPlaceholder* createWith(ColorTheme* theme);
    bool initWith(ColorTheme* theme) override;

protected:
    AddPlaceholder() = default;
};
