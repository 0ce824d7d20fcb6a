/*
 * Puts a link that offers one of the user's files for download into the open page. OptFile acts as
 * a button whose text holds the chosen path. The other options pick the link's face: text, one of
 * five built-in pictures, or a picture from a file. The options are not auto-exclusive, so each
 * click handler sets the checks by hand and points the preview browser at the matching picture. OK
 * checks every input before copying anything. It then copies the picture and the file into the
 * site, builds the link element and writes it into the page.
 */
#include "elements/frm_download.h"

#include "common/choose_files.h"
#include "common/editor_html.h"
#include "common/markup_escape.h"
#include "common/media_copy.h"
#include "editor/template_boxes.h"
#include "elements/link_elements.h"
#include "elements/positioned_elements.h"
#include "platform/views/browser_view.h"
#include "platform/browser/web_browser.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"Download File", "/_HELP/_6_Ins Download.htm"},
};
const QString kChooseFile = QStringLiteral("Choose File");

// Built-in picture n, 1 to 5, is "Down<n>.gif" under Vantomar_System.
QString builtInPicture(int n)
{
    return Vantomar_System + QStringLiteral("Down") + QString::number(n) + QStringLiteral(".gif");
}
} // namespace

frm_Download::frm_Download(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_Download"));
    setWindowTitle(QStringLiteral("Download File"));
    auto *fileFrame = new QGroupBox(QStringLiteral("Select file to Download"), this);
    OptFile = new QRadioButton(kChooseFile, fileFrame);
    // Not auto-exclusive, so clicking it never unchecks the style options; OptFile_Click clears
    // its own check.
    OptFile->setAutoExclusive(false);
    (new QVBoxLayout(fileFrame))->addWidget(OptFile);
    Option1 = new QRadioButton(QStringLiteral("Text"), this);
    Option1->setAutoExclusive(false);
    txtTextDown = new QLineEdit(QStringLiteral("Download"), this);
    for (int n = 1; n <= 5; ++n) {
        OptImg[n - 1] = new QRadioButton(QStringLiteral("Image ") + QString::number(n), this);
        OptImg[n - 1]->setAutoExclusive(false);
        // Each lambda captures its own n, so each button passes its 1-based number.
        connect(OptImg[n - 1], &QRadioButton::clicked, this, [this, n] { OptImg_Click(n); });
    }
    Option2 = new QRadioButton(QStringLiteral("Images from File"), this);
    Option2->setAutoExclusive(false);
    WebBrowser = new veld::WebBrowser(this);
    cmdConferma = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmdConferma->setDefault(true);
    cmdAnnulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Download File"));
    setCaptionHelp(kCaptionHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileFrame);
    auto *choice = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(Option1);
    left->addWidget(txtTextDown);
    for (QRadioButton *option : OptImg)
        left->addWidget(option);
    left->addWidget(Option2);
    choice->addLayout(left);
    if (QWidget *preview = createBrowserView(WebBrowser, this)) {
        preview->setMinimumSize(160, 120);
        choice->addWidget(preview);
    }
    layout->addLayout(choice);
    auto *compulsory = new QLabel(QStringLiteral("* Compulsory Data"), this);
    compulsory->setVisible(false);
    layout->addWidget(compulsory);
    layout->addLayout(rightAlignedRow({cmdConferma, cmdAnnulla, cmdHelp}));

    connect(OptFile, &QRadioButton::clicked, this, &frm_Download::OptFile_Click);
    connect(Option1, &QRadioButton::clicked, this, &frm_Download::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frm_Download::Option2_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &frm_Download::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frm_Download::cmdAnnulla_Click);

    // The dialog opens with Image 1 checked and shown in the preview.
    OptImg[0]->setChecked(true);
    OptImg_Click(1);
}

void frm_Download::showPreview(const QString &path)
{
    // An empty path shows a fixed page under Vantomar_System in place of a picture.
    WebBrowser->Navigate(path.isEmpty() ? Vantomar_System + QStringLiteral("vuota.htm") : path);
}

void frm_Download::OptFile_Click()
{
    const QString chosen = Choose_Image_File(QStringLiteral("Select a File"), QString(), kDownloadFileFilter);
    // The button's text is the only record of the chosen file, and cmdConferma_Click reads it
    // back. A cancelled chooser restores kChooseFile, which OK refuses.
    OptFile->setText(chosen.isEmpty() ? kChooseFile : chosen);
    OptFile->setChecked(false);
}

void frm_Download::Option1_Click()
{
    Option1->setChecked(true);
    for (QRadioButton *option : OptImg)
        option->setChecked(false);
    Option2->setChecked(false);
    txtTextDown->setVisible(true);
    txtTextDown->setFocus();
    showPreview(QString());
}

void frm_Download::OptImg_Click(int index)
{
    for (int n = 1; n <= 5; ++n)
        OptImg[n - 1]->setChecked(n == index);
    Option2->setChecked(false);
    txtTextDown->setVisible(false);
    Option1->setChecked(false);
    showPreview(builtInPicture(index));
}

void frm_Download::Option2_Click()
{
    for (QRadioButton *option : OptImg)
        option->setChecked(false);
    txtTextDown->setVisible(false);
    Option1->setChecked(false);
    // Every option, Option2 included, ends unchecked. OK therefore falls back to m_picture, and an
    // empty m_picture is refused there.
    m_picture = Choose_Image_File(QStringLiteral("Select E-Mail Image"), QString(), QString());
    showPreview(m_picture);
    Option2->setChecked(false);
}

void frm_Download::cmdConferma_Click()
{
    const QString target = OptFile->text();
    if (target.isEmpty() || target == kChooseFile) {
        MsgBox(QStringLiteral("Select a file for Downloading."), mb::OKOnly);
        return;
    }
    // Everything is checked before anything is copied.
    QString picture;
    // A checked built-in picture wins over the picture chosen from a file.
    if (!Option1->isChecked()) {
        picture = m_picture;
        for (int n = 1; n <= 5; ++n)
            if (OptImg[n - 1]->isChecked())
                picture = builtInPicture(n);
        if (picture.isEmpty()) {
            MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
            return;
        }
    }
    if (!files::fileExists(target)) {
        MsgBox(QStringLiteral("The file does not exist: ") + target, mb::OKOnly | mb::Exclamation);
        return;
    }
    QString html;
    Get_Editor_Html(html);
    // Get_Editor_Html fills html; a page without "<BODY" ends the click silently with the dialog
    // still open.
    if (!html.contains(QStringLiteral("<BODY")))
        return;

    QString element;
    QString copiedTarget;
    if (Option1->isChecked()) {
        // Text mode copies only the target file.
        copiedTarget = Copy_Media_Into_Site(target);
        if (copiedTarget.isEmpty())
            return;
        const QString opening = QStringLiteral("<A href=\"") + escapeHtmlAttribute(copiedTarget) + u'"';
        element = textLinkElement(TAG_TESTO, opening, txtTextDown->text());
    } else {
        // The picture is copied before the file. If either copy comes back empty, the click ends
        // with the dialog still open.
        const QString copiedPicture = copyLinkPicture(picture);
        if (copiedPicture.isEmpty())
            return;
        copiedTarget = Copy_Media_Into_Site(target);
        if (copiedTarget.isEmpty())
            return;
        const QString opening = QStringLiteral("<A href=\"") + escapeHtmlAttribute(copiedTarget) + u'"';
        element = pictureLinkElement(opening, copiedPicture, FzIndex());
    }
    // If the page cannot be written, the dialog stays open.
    if (!writeElementIntoOpenPage(html, element))
        return;
    accept();
}

void frm_Download::cmdAnnulla_Click()
{
    reject();
}

} // namespace veld
