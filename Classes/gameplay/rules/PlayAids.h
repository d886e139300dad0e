// The play aids a player may switch on in the settings, off unless stored: the names of their settings.
#pragma once

namespace PlayAids {

// Wrong cells are marked as they are painted, and the mistakes made are counted at the victory.
inline constexpr const char* CheckMistakesKey = "UserDefaultsCheckMistakesKey";
// The board's bottom bar shows a redo button beside undo.
inline constexpr const char* RedoButtonKey = "UserDefaultsRedoButtonKey";

} // namespace PlayAids
