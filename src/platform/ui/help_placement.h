#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

// Where the help viewer's window stands on the screen, and how the editor's
// dialogs keep clear of it so that both can be read and the dialog used.
namespace veld::help_place {

// The share of the screen the help window takes: its width and height.
inline constexpr int kWidthPercent = 45;
inline constexpr int kHeightPercent = 75;
// The room the widest dialog a help explains needs beside it (the cascade menu
// builder with its borders), and the narrowest help window still worth reading.
inline constexpr int kWidestDialog = 1000;
inline constexpr int kMinimumWidth = 240;
// Between the help window and a dialog beside it.
inline constexpr int kGap = 8;

// The help window for the edges asked for (pixels) on a screen's free area:
// 45% of the width and 75% of the height, shrunk and moved to lie within it.
// Where that leaves too little room for the widest dialog, the window narrows
// from its left edge (not below the minimum) so that the dialog fits beside it.
QRect helpWindowGeometry(int left, int top, const QRect &screen);

// Where a window of the frame given goes: where it stands when it covers no part
// of the help window; otherwise beside it, on the side with room for the whole
// frame (the wider side when neither has), kept within the screen.
QPoint besideHelpWindow(const QRect &frame, const QRect &help, const QRect &screen);

// The help window the editor started last, in pixels (none yet: empty).
void noteHelpWindow(const QRect &help);
std::optional<QRect> lastHelpWindow();

} // namespace veld::help_place
