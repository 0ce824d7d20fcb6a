#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QPushButton;

namespace veld {

// The picture and colour chooser "Insert Image" / "Insert Logo" / "Insert
// Background". It changes nothing itself: the answer is stringa_ori (a picture's
// path) or sForeColor (a colour "#RRGGBB") with bConferma. With an answer it only
// hides, so that the caller reads both texts before it destroys the window;
// Cancel, Esc and the close box unload it, which leaves no answer.
class Frm_Inserisci_Imm : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Inserisci_Imm(QWidget *parent = nullptr);

    QString stringa_ori;
    QString sForeColor;

    QPushButton *Option2;
    QPushButton *optImmagine1;
    QPushButton *optPersonalized;
    QLabel *Icona_Normale;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    // The background mode shows the two background buttons.
    void setBackgroundMode(bool on);
    bool backgroundMode() const;
    // True once Cancel, Esc or the close box unloaded the window.
    bool unloaded() const { return m_unloaded; }

    void Option2_Click();
    void optImmagine1_Click();
    void optPersonalized_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    // "?" and F1: the help of the mode the caption names.
    void cmdHelp_Click() override;

protected:
    void escapePressed() override { cmdAnnulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    // Takes a path from a file dialog: a usable picture becomes the choice.
    void takePicture(const QString &path);
    void unload();

    bool m_unloaded = false;
};

// The help page and help caption of the chooser under a window caption; false
// for a caption that has none.
bool pictureChooserHelp(const QString &caption, QString &page, QString &helpCaption);

} // namespace veld
