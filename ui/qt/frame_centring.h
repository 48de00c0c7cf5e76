#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lullbrook {

// Where a window's outer frame of size `outer` goes to be centred on
// `screen`: half of the room the screen leaves on each axis, never above or
// left of the screen's origin.
QPoint CentredFramePosition(const QRect& screen, const QSize& outer);

// Centres the window's outer frame on its screen now, and again once the
// window manager has put its frame around the window, which on X11 it does
// only after the window is shown (until then the frame is the bare inner
// area), until the frame sits at the centre. Called before the window is
// first shown, it shows there at once. Once centred, moves are the user's.
void CentreFrameOnScreen(QWidget* window);

}  // namespace lullbrook
