// The platform's text entry (keyboard, input method) as the edit box sees it; the platform fills it in.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {

// Told what the user types while its text input is open.
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    // Typed text, UTF-8 (one or more characters, already composed by the input method).
    virtual void insertText(const std::string& utf8) = 0;
    // The backspace key.
    virtual void deleteBackward() = 0;
    // The return (enter) key.
    virtual void returnPressed() = 0;
    // The platform closed the input on its own (the window lost the focus, the keyboard was hidden).
    virtual void textInputDismissed() = 0;
};

class TextInputBackend {
public:
    virtual ~TextInputBackend() = default;

    // Opens text entry for `client` (replacing any other client); `area` is the edit area in design
    // points, for placing an input method's window.
    virtual void startTextInput(TextInputClient* client, const Rect& area) = 0;
    // Closes text entry when `client` is the one it is open for.
    virtual void stopTextInput(TextInputClient* client) = 0;

    // The process's back end (set by the platform at start-up); nullptr when none is installed, in which
    // case edit boxes still edit but nothing types into them.
    static TextInputBackend* getInstance();
    static void setInstance(TextInputBackend* backend);
};

} // namespace engine
