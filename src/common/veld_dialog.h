#pragma once

#include "common/caption_help.h"

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QPushButton;

namespace veld {

// The base of the program's dialogs: the classic key events (Esc, F1), the "?"
// help button with help and tooltip by caption, and the close box.
//
// A dialog creates its "?" button with createHelpButton() and, when its help page
// depends on its caption, names the pages with setCaptionHelp(). Esc runs
// escapePressed() (Cancel, by default reject()); F1 and "?" run cmdHelp_Click().
// The close box (or close()) runs Form_QueryUnload() before the dialog ends.
class VeldDialog : public QDialog {
    Q_OBJECT
public:
    // The "?" button; nullptr in a dialog without one.
    QPushButton *cmdHelp = nullptr;

    // Key codes: 27 Esc, 112 F1.
    virtual void Form_KeyDown(int KeyCode);
    // "?" and F1: the help page of the caption; nothing under a caption without one.
    virtual void cmdHelp_Click();
    // Pointer over "?": with a tooltip that follows the caption, the caption's tooltip.
    virtual void cmdHelp_MouseMove();

    // Moves the dialog beside the help window started last when it covers part
    // of it, within the screen, so that both can be read; done when shown.
    void keepClearOfHelp();

    // A fixed-size dialog with a title bar and a close box only.
    static constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

protected:
    explicit VeldDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = kFixedDialog);

    enum class HelpTip {
        Fixed,          // the "?" button keeps the tooltip it was created with
        FollowsCaption, // the pointer over "?" sets "Help " + caption, when the caption has a page
    };
    // Creates cmdHelp with its first tooltip and wires it to cmdHelp_Click.
    QPushButton *createHelpButton(const QString &toolTip, HelpTip tip = HelpTip::Fixed);
    // The help pages by caption used by cmdHelp_Click and the tooltip.
    void setCaptionHelp(CaptionHelpTable table) { m_captionHelp = table; }

    // Esc: Cancel.
    virtual void escapePressed();
    // The close box (closeBox true) or the program's close() (false): sets the
    // answer; a dialog that ends itself here may call done(). The dialog then
    // ends Rejected unless it already ended.
    virtual void Form_QueryUnload(bool closeBox);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Shown, and whenever its caption changes, the dialog is wide enough for its title.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CaptionHelpTable m_captionHelp;
    HelpTip m_tip = HelpTip::Fixed;
};

// Shows a dialog that answers through bConferma and sRisultato, modally through
// the UI services. A dialog that ends rejected however it was closed counts as
// cancelled: bConferma false and sRisultato empty, whatever they held before.
// Answers whether it ended accepted.
bool showAnswerDialog(QDialog *dialog, const QString &windowClass);

} // namespace veld
