#pragma once

#include <array>

// The main window's geometry in twips and its resize rule, kept apart from the
// widgets so that the arithmetic is exact and testable on its own.
namespace veld {

inline constexpr int kTwipsPerPixel = 15;
// The toolbar's room for the font lists, which lie over it.
inline constexpr int kFontListRoom = 2000;
inline constexpr int kFontSizeListRoom = 800;

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect &) const = default;
};

// Places and sizes at design. pEdit, pBrowse, FontCombo and FontSizeCombo are
// relative to the toolbar; the rest to the window's client area.
struct MainFormGeometry {
    TwipRect Toolbar1{0, 0, 14880, 405};
    TwipRect pEdit{10290, 30, 900, 330};
    TwipRect pBrowse{11280, 30, 900, 330};
    TwipRect FontCombo{0, 0, 1935, 315};
    TwipRect FontSizeCombo{1980, 0, 765, 315};
    TwipRect DHTMLEdit1{2730, 480, 12105, 9000};
    TwipRect WebBrowser1{2730, 480, 12105, 9000};
    TwipRect Tree1{30, 1290, 2625, 8190};
    TwipRect Tree2{30, 1290, 2625, 8190};
    TwipRect Command1{30, 480, 2625, 345};
    TwipRect cmdBasso{1830, 540, 255, 225};
    TwipRect cmdEspandi{2085, 540, 255, 225};
    TwipRect cmdChiudi{2370, 540, 255, 225};
    TwipRect lblSepara{2550, 450, 330, 8805};
    TwipRect StatusBar1{0, 9525, 15270, 315};
    TwipRect ProgressBar1{12120, 9580, 2745, 255};
    TwipRect lblPagina{9525, 9570, 15270, 315};
    // The status bar's panels 1 to 4 (index 0 to 3), side by side.
    std::array<int, 4> statusPanelWidths{3600, 3300, 2700, 5670};
};

// The layout for a window of H x W twips after the last complete layout at
// nLastHeight x nLastWidth. A size that would turn negative (a minimised window)
// makes the whole layout fail: nothing changes, and the next layout applies the
// whole change since the last complete one. True when the layout completed.
bool layoutMainWindow(MainFormGeometry &g, int &nLastHeight, int &nLastWidth, int H, int W);

} // namespace veld
