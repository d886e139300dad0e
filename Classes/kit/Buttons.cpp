// The instances of the layered button templates the game uses, compiled once here.
#include "kit/Buttons.h"

template class ColorStateButton<StateButton>;
template class SharpTextColorStateButton<ColorStateButton<StateButton>>;
template class SoundButton<SharpTextColorStateButton<ColorStateButton<StateButton>>>;
template class SoundButton<StateButton>;
template class PressedTitleButton<SoundButton<StateButton>>;
template class PressedImageButton<SoundButton<StateButton>>;
