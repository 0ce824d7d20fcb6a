#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QProgressBar;

namespace veld {

// The folder a CD-ROM of the website is burnt from: "C:\" + name + " Multimedia"
// (the name unchanged, blanks kept), without "\".
QString multimediaImagePath(const QString &websiteName);

// "<name> Multimedia for CD-ROM": writes the CD image of the open website (the
// player kit of the tools folder, the project installer named after the
// website, and the website converted to work from the disc) and shows how it
// went. Modeless; Esc hides it while the export goes on.
class frm_player : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_player(QWidget *parent = nullptr);

    QLabel *Label1;
    QProgressBar *ProgressBar1;

    // The caption and the message, named after the open website's title.
    void Form_Load();
    // The whole export; called once, after the window is shown. The window
    // closes itself at the end, except after a failed website copy.
    void Clicca();

private:
    bool Build_Multimedia_Site(const QString &name);
    void step(int by);

    QString m_failure; // why the website copy failed
};

// File > Create Multimedia (for CD-ROM) of the current Website.
void copiaprog_Click();

} // namespace veld
