#pragma once
// Real pointer input for the scripted candidate: through the X server's test
// extension, so that window-manager grabs, enter/leave and masks act on it as
// on a person's mouse. Kept apart from Qt code: the X11 headers define macros
// Qt uses.
namespace kt {

// False without an X display or without the test extension.
bool x11PointerAvailable();
// Moves the pointer to the screen position (device pixels).
bool x11MovePointer(int x, int y);
// Presses or releases the left button where the pointer is.
bool x11LeftButton(bool press);

}  // namespace kt
