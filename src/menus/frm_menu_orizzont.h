#pragma once

#include "common/veld_dialog.h"
#include "menus/menu_files.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veld {

namespace files {
class StagedFiles;
}

// "Cascade Menu Management": the website's cascade menu designed in one
// window (eight buttons with a page each or a list of sub-items, two button
// pictures or none, six colours, the font and the button height). OK writes
// the menu files; in create mode (bManag false) it also puts the menu on the
// open page and on every page of the website.
class frmMenuOrizzont : public VeldDialog {
    Q_OBJECT
public:
    // The six colour slots, in the order of the builder's frames.
    enum Slot { Normal, Highlighted, TextColor, TextHighlighted, Dividers, Dividers1, SlotCount };

    explicit frmMenuOrizzont(QWidget *parent = nullptr);

    bool bManag = false;

    // Images
    QLineEdit *txtHeight;
    QPushButton *Check2, *Check3;
    QLabel *Icona_Normale, *Icona_Attiva;
    QCheckBox *Check1; // "Button without images"
    // Colours: chooser, box, HTML text, number text, "Transparent" (none for the text colours).
    std::array<QPushButton *, SlotCount> cmdColour{};
    std::array<QFrame *, SlotCount> pColour{};
    std::array<QLineEdit *, SlotCount> txtColour{};
    std::array<QLineEdit *, SlotCount> txtColourCB{};
    std::array<QCheckBox *, SlotCount> chkTrasp{};
    std::array<qint64, SlotCount> backColor{};
    // Font
    QPushButton *cmdFont;
    QLineEdit *txtFontName, *txtFontSize, *txtFontStile;
    // The eight columns
    std::array<QLineEdit *, 8> txtVoce{}, txtLink{}, txtLinkNascosto{};
    std::array<QPushButton *, 8> Collega{}, cmdAdd{}, cmdRemove{};
    std::array<QListWidget *, 8> lstSottoVoce{};
    std::array<QStringList, 8> List; // the sub-items' pages, position by position
    QPushButton *OKButton, *CancelButton;

    QString sPicLocal1, sPicLocal2, sPicScelta1, sPicScelta2, sPicOrigine1, sPicOrigine2;

    // Defaults in create mode, every control from reference.js in management mode.
    void Form_Load();
    void cmdColour_Click(int slot);
    void chkTrasp_Click(int slot);
    void cmdFont_Click();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void cmdAdd_Click(int n);
    void cmdRemove_Click(int n);
    void lstSottoVoce_Click(int n);
    void lstSottoVoce_DblClick(int n);
    void Collega_Click(int n);
    void txtLink_Change(int n);
    void OKButton_Click();
    void CancelButton_Click();

    // The menu as the dialog holds it, for the menu files.
    MenuSettings settings() const;
    // After OK in create mode with a website page open: the menu files and
    // pictures, staged but not yet in place, for the pass that puts the menu
    // on every page to commit with the pages. Null otherwise.
    files::StagedFiles *pendingMenuFiles() const { return m_pending.get(); }

protected:
    void escapePressed() override { CancelButton_Click(); }

private:
    void setBox(int slot, qint64 colour);
    void setSlot(int slot, qint64 colour, const QString &html, const QString &number);
    void setPicture(bool normal, const QString &path);
    void dropOwnLink(int n);
    // The sub-item dialog for a new (row -1) or an existing sub-item.
    void editSubItem(int n, int row);
    bool checkButtons();
    void pastePlaceholder();
    std::shared_ptr<files::StagedFiles> m_pending;
};

// The button face and the colour a transparent slot shows.
inline constexpr qint64 kButtonFace = -2147483633;
inline constexpr qint64 kTransparentBox = 14215660;

// The button height of the height box: h (20 when empty), or -1 with the box
// text to show when it is no number or below 20.
int menuButtonHeight(const QString &text, QString &boxText);

// Shows the builder in the mode given (the menu commands and the page deletion).
void frmMenuOrizzont_Show(bool bManag);

} // namespace veld
