#pragma once

#include "common/veld_dialog.h"
#include "menus/menu_vertical.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veld {

// "Menu Editor": the entries and colours of the website's vertical menu. OK
// writes menuitem.js, the colours of buildmenu.js and vant.css, and on the
// first run hooks the menu into the open page.
class frmMenuVertical : public VeldDialog {
    Q_OBJECT
public:
    explicit frmMenuVertical(QWidget *parent = nullptr);

    QListWidget *lstMenu;        // captions with their level prefix
    QListWidget *lstToolTipText; // hidden, in step with lstMenu
    QListWidget *lstLink;        // hidden, in step with lstMenu
    QLineEdit *txtCaption;
    QLineEdit *txtToolTipText;
    QLabel *Label4;
    QLineEdit *txtLink1; // the chosen page as the user reads it
    QLineEdit *txtLink;  // hidden: the chosen page's file name
    QPushButton *cmdAdd, *cmdNew, *cmdDelete, *cmdLeft, *cmdRight, *cmdSearch;
    QPushButton *cmdConferma, *cmdAnnulla;

    // One colour slot: its button, swatch, HTML text and number text, named
    // cmd, p, txt and txt...CB + the slot (cmdTopLine, pTopLine, txtTopLine, txtTopLineCB).
    struct ColourSlot {
        QPushButton *button;
        QLabel *swatch;
        QLineEdit *html;
        QLineEdit *number;
    };
    ColourSlot Normal, Highlighted, TopLine, TextColor, TextHighlighted;

    void lstMenu_Click();
    void cmdAdd_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    void cmdSearch_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdColour_Click(ColourSlot &slot);

    // The three lists as entries, and back.
    QList<MenuEntry> entries() const;
    void setEntries(const QList<MenuEntry> &list);
    void appendEntry(const MenuEntry &entry);
    // The colours as the slots hold them.
    MenuColours colours() const;
    // Restores the HTML texts and swatches of the slots (not their numbers:
    // an untouched slot keeps the files' colour).
    void showColours(const MenuColours &c);

protected:
    void escapePressed() override { cmdAnnulla_Click(); }

private:
    void showEntry(int i);
    // "<" and ">": the selected entry one level up or down, when allowed.
    void moveLevel(bool (*move)(QList<MenuEntry> &, int));
    void setLinkEnabled(bool enabled);
    void clearBoxes();
    bool writeFiles(bool firstRun);
};

} // namespace veld
