#pragma once

#include "common/veld_dialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veld {

class WebBrowser;

// A file of the user's offered for download from the open page: the file is
// copied into the website and a text or picture link to the copy goes into the
// page, which the dialog writes and loads again itself.
class frm_Download : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_Download(QWidget *parent = nullptr);

    QRadioButton *OptFile;
    QRadioButton *Option1;
    QLineEdit *txtTextDown;
    QRadioButton *OptImg[5];
    QRadioButton *Option2;
    veld::WebBrowser *WebBrowser;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    void OptFile_Click();
    void Option1_Click();
    void OptImg_Click(int index); // 1 to 5
    void Option2_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();

    QString chosenPicture() const { return m_picture; }

protected:
    void escapePressed() override { cmdAnnulla_Click(); }

private:
    void showPreview(const QString &path);
    QString m_picture;
};

inline const QString kDownloadFileFilter = QStringLiteral(
    "mp3 (*.mp3)|*.mp3|zip (*.zip)|*.zip|exe (*.exe)|*.exe|bmp (*.bmp)|*.bmp|JPEG (*.jpg,*.jpe)|*.jpg;*.jpe|"
    "audio Wave(*.wav)|*.wav|video (*.avi;*.mov)|*.avi;*.mov|All Files (*.*)|*.*|");

} // namespace veld
