#pragma once

#include <QString>

class QWindow;

// The window's size, and under X11 its position (Wayland does not let a client place its
// windows), kept across runs in the user's config folder. Kept when the window is closed, so
// only the agent's own sizing is kept; the first run opens at the size the window asks for.
namespace WindowPlacement {

// The file it is kept in: window.conf in the client's config folder.
QString filePath();

// Gives `window` (not shown yet) the kept size and position, each within the screen's area
// and the window's minimum, and keeps them again whenever the window is closed.
void restoreAndKeep(QWindow *window);

} // namespace WindowPlacement
