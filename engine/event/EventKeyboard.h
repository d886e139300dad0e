// Key codes, modifier flags and the keyboard event.
#pragma once

#include "engine/event/Event.h"

namespace engine {

enum class KeyCode {
    NONE,
    ESCAPE,
    BACK,
    ENTER,
    SPACE,
    BACKSPACE,
    TAB,
    DELETE_KEY,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    SHIFT,
    CTRL,
    ALT,
    META,
    NUM_0,
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PLUS,
    MINUS,
};

// Bit flags of the modifier keys held with a key.
namespace KeyModifier {
constexpr unsigned int NONE = 0;
constexpr unsigned int SHIFT = 1u << 0;
constexpr unsigned int CTRL = 1u << 1;
constexpr unsigned int ALT = 1u << 2;
constexpr unsigned int META = 1u << 3;
} // namespace KeyModifier

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed, unsigned int modifiers = KeyModifier::NONE)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed), _modifiers(modifiers) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }
    unsigned int getModifiers() const { return _modifiers; }
    bool isCtrlDown() const { return (_modifiers & KeyModifier::CTRL) != 0; }
    bool isShiftDown() const { return (_modifiers & KeyModifier::SHIFT) != 0; }
    bool isAltDown() const { return (_modifiers & KeyModifier::ALT) != 0; }

private:
    KeyCode _keyCode;
    bool _pressed;
    unsigned int _modifiers;
};

} // namespace engine
