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

// The help window for the edges asked for (pixels) on a screen's free area:
// 45% of the width and 75% of the height, shrunk and moved to lie within it.
QRect helpWindowGeometry(int left, int top, const QRect &screen);

// Where a window of the frame given goes: where it stands when it covers no part
// of the help window; otherwise beside it, on the side with room for the whole
// frame (the wider side when neither has), kept within the screen.
QPoint besideHelpWindow(const QRect &frame, const QRect &help, const QRect &screen);

// The help window the editor started last, in pixels (none yet: empty).
void noteHelpWindow(const QRect &help);
std::optional<QRect> lastHelpWindow();

} // namespace veld::help_place
