// The accents of the five colour themes.
#include "themes/Themes.h"

namespace Themes {

const ThemeAccents Capri{{255, 68, 95},      {0, 194, 236},           {255, 68, 95},  {238, 49, 78},
                         "resume_capri.png", "btn_capri_pressed.png", "btn_capri.png"};
const ThemeAccents Bio{{124, 194, 59},   {0, 211, 172},         {145, 215, 86}, {124, 194, 59},
                       "resume_bio.png", "btn_bio_pressed.png", "btn_bio.png"};
const ThemeAccents Mint{{0, 211, 172},     {0, 177, 223},          {0, 211, 172}, {0, 191, 153},
                        "resume_mint.png", "btn_mint_pressed.png", "btn_mint.png"};
const ThemeAccents Viola{{232, 104, 176},    {178, 143, 243},         {232, 104, 176}, {202, 93, 154},
                         "resume_viola.png", "btn_viola_pressed.png", "btn_viola.png"};
const ThemeAccents Honey{{255, 98, 70},      {255, 185, 13},          {255, 205, 50}, {255, 185, 13},
                         "resume_honey.png", "btn_honey_pressed.png", "btn_honey.png"};

} // namespace Themes
