#pragma once

#include "common/veld_dialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace veld {

class WebBrowser;

// A mail link on the open page: a text or a picture whose target is "mailto:"
// with the address, and optionally a subject and a message. It writes the link
// into the page file; its caller loads the page again.
class frmEmail : public VeldDialog {
    Q_OBJECT
public:
    explicit frmEmail(QWidget *parent = nullptr);

    QRadioButton *Option1;
    QLineEdit *txtTextEmail;
    QRadioButton *Option2;
    QListWidget *lstEmail;
    veld::WebBrowser *WebBrowser;
    QLineEdit *txtEmail;
    QLineEdit *txtOggetto;
    QPlainTextEdit *txtTesto;
    QCheckBox *chkSalva;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    void lstEmail_Click();
    void Option1_Click();
    void Option2_Click();
    void chkSalva_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();

    // The picture chosen through "Images from File" ("" when none).
    QString chosenPicture() const { return m_picture; }

protected:
    void escapePressed() override { cmdAnnulla_Click(); }

private:
    void Load_Email_Settings(const QString &text);
    void showPreview(const QString &path);
    QString m_picture;
};

// The saved settings: the four texts as lines "testo ", "email ", "oggetto ",
// "messaggio " + value (only those not empty), the whole between double quotes;
// letters outside the file's code page as "&#N;".
QString emailSettingsText(const QString &linkText, const QString &address, const QString &subject,
                            const QString &message);
// One value of the saved settings: the rest of the first line that starts with
// the key and a blank, for the message ("messaggio") every line after it up to
// the closing quote; `found` tells whether there was one.
QString emailSetting(const QString &settings, const QString &key, bool *found);

// The anchor opening of a mail link: the address and the texts made safe for a
// mailto address (percent-encoded) and for the attribute value. A message
// without a subject is left out.
QString emailLinkOpening(const QString &address, const QString &subject, const QString &message);

// Where the settings are kept.
QString emailSettingsPath();

} // namespace veld
