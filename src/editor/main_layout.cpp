/*
 * Lays out the main window in twips after a resize. Both views grow by the height and width change
 * since the last complete layout, and the toolbar labels, status bar, progress bar, page label,
 * trees and separator are then placed from the new view bottom and window width.
 */
#include "editor/main_layout.h"

namespace veld {

bool layoutMainWindow(MainFormGeometry &g, int &nLastHeight, int &nLastWidth, int H, int W)
{
    // Worked on a copy: a failing step leaves the window as it was.
    MainFormGeometry n = g;

    const int dh = H - nLastHeight;
    // A change of exactly 50 twips resets both views to 9000 instead of adding it.
    if (dh == 50) {
        n.WebBrowser1.height = 9000;
        n.DHTMLEdit1.height = 9000;
    } else {
        n.WebBrowser1.height += dh;
        n.DHTMLEdit1.height += dh;
    }
    if (n.WebBrowser1.height < 0 || n.DHTMLEdit1.height < 0)
        return false;

    const int dw = W - nLastWidth;
    n.WebBrowser1.width += dw;
    n.DHTMLEdit1.width += dw;
    if (n.WebBrowser1.width < 0 || n.DHTMLEdit1.width < 0)
        return false;

    // Fixed offsets from the right edge: W = 15000 puts pEdit at 12885.
    n.pEdit.left = W - 2115;
    n.pBrowse.left = W - 1125;

    const int viewBottom = n.WebBrowser1.top + n.WebBrowser1.height;
    n.StatusBar1.top = viewBottom + 25;
    n.ProgressBar1.top = viewBottom + 80;
    n.ProgressBar1.left = W - 2955;

    n.lblPagina.left = n.ProgressBar1.left - 2595;
    n.lblPagina.top = n.ProgressBar1.top;
    n.lblPagina.width = n.ProgressBar1.width;

    n.Tree1.height = n.DHTMLEdit1.height - 810;
    n.Tree2.height = n.Tree1.height;
    if (n.Tree1.height < 0)
        return false;

    n.lblSepara.height = n.DHTMLEdit1.height;

    // Panel 3 takes the width change only while it stays positive: 2700 with dw = -3000 stays
    // 2700.
    if (n.statusPanelWidths[2] + dw > 0)
        n.statusPanelWidths[2] += dw;

    g = n;
    nLastHeight = H;
    nLastWidth = W;
    return true;
}

} // namespace veld
