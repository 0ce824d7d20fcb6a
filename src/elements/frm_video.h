#pragma once

#include "common/veld_dialog.h"

class QCheckBox;
class QPushButton;

namespace veld {

// The play options of an inserted sound or video: start by itself, show the
// control panel, repeat. Answers in bConferma and sRisultato (start),
// sRisultato2 (panel), sRisultato3 (looping), each " 0" or " 1".
class frm_video : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_video(QWidget *parent = nullptr);

    QCheckBox *avvia;
    QCheckBox *ripeti;
    QCheckBox *pannello;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;
};

} // namespace veld
