/*
 * Computes where the help window stands on a screen and where a dialog moves to keep clear of it.
 * It also holds the last noted help rectangle in a process-wide optional that lastHelpWindow reads
 * back.
 */
#include "platform/ui/help_placement.h"

#include <algorithm>

namespace veld::help_place {

namespace {

// The function-local static exists from its first use and stays empty until noteHelpWindow runs.
std::optional<QRect> &lastNoted()
{
    static std::optional<QRect> help;
    return help;
}

// A value kept between a lower and an upper bound, the lower one winning.
int within(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

QRect helpWindowGeometry(int left, int top, const QRect &screen)
{
    const int share = std::max(1, screen.width() * kWidthPercent / 100);
    const int height = std::max(1, screen.height() * kHeightPercent / 100);
    int x = within(left, screen.left(), screen.right() + 1 - share);
    int width = share;
    const int beside = screen.width() - kWidestDialog - kGap;
    // On a 1600-pixel screen, share is 720 and beside is 1600-1000-8=592, so the width becomes 592
    // and x moves right by 128. On a 1920-pixel screen beside is 912, which is not below share
    // 864, so the full width stays.
    if (beside < share && beside >= kMinimumWidth) {
        // Keeps its right edge where the full window would end.
        width = beside;
        x = within(x + share - width, screen.left(), screen.right() + 1 - width);
    }
    const int y = within(top, screen.top(), screen.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

QPoint besideHelpWindow(const QRect &frame, const QRect &help, const QRect &screen)
{
    if (!frame.intersects(help))
        return frame.topLeft();
    const int roomLeft = help.left() - screen.left() - kGap;
    const int roomRight = screen.right() - help.right() - kGap;
    const bool fitsLeft = frame.width() <= roomLeft;
    const bool fitsRight = frame.width() <= roomRight;
    int x;
    // The left side wins when only it fits, or when both fit and it has at least as much room.
    // When neither fits, the frame goes to the screen edge on the roomier side.
    if (fitsLeft && (!fitsRight || roomLeft >= roomRight))
        x = help.left() - kGap - frame.width();
    else if (fitsRight)
        x = help.right() + 1 + kGap;
    else
        x = roomLeft >= roomRight ? screen.left() : screen.right() + 1 - frame.width();
    x = within(x, screen.left(), screen.right() + 1 - frame.width());
    // Level with the help window's middle, within the screen.
    const int y = within(help.center().y() - frame.height() / 2, screen.top(),
                         screen.bottom() + 1 - frame.height());
    return QPoint(x, y);
}

void noteHelpWindow(const QRect &help)
{
    lastNoted() = help;
}

std::optional<QRect> lastHelpWindow()
{
    return lastNoted();
}

} // namespace veld::help_place
