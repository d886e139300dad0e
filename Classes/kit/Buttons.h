// The layered buttons the game builds from the kit's templates, by the use they are made for.
#pragma once

#include "kit/ColorStateButton.h"
#include "kit/PressedImageButton.h"
#include "kit/PressedTitleButton.h"
#include "kit/SharpTextColorStateButton.h"
#include "kit/SoundButton.h"
#include "kit/StateButton.h"

#include <string>

// The main menu's buttons: tinted, with a text label, clicking.
using MenuButton = SoundButton<SharpTextColorStateButton<ColorStateButton<StateButton>>>;
// The back button of the list title bar and the pause button of the game's title bar.
using ClickButton = SoundButton<StateButton>;
// The buttons of alert dialogs.
using DialogButton = PressedTitleButton<SoundButton<StateButton>>;
// The circular option buttons of the pause menu and the victory bar.
using OptionButton = PressedImageButton<SoundButton<StateButton>>;

// An option button on the raised leaf: the leaf sinks while pressed and the icon stands raised on it.
OptionButton* createLeafOptionButton(const std::string& icon);
