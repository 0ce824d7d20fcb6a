/*
 * Builds the two disk prompts: DiskPrompt lays out the line naming sPercorsoCD, the picture and OK
 * and Cancel, and fills them once while it is being built. Frm_Chiedi_CD's OK accepts only after
 * diskCatalogueIndex gives a path whose file exists; otherwise it shows a message and the dialog
 * stays open. The answer travels in the shared bConferma, which Cancel and the close box set
 * false, so callers read it after the modal run ends.
 */
#include "websites/frm_chiedi_cd.h"

#include "common/shared_state.h"
#include "platform/browser/web_browser.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"
#include "platform/views/dialog_wiring.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace veld {

QString diskCatalogueIndex(const QString &cdPath)
{
    // A disk is a drive letter, with or without a folder below it.
    static const QRegularExpression disk(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    if (!disk.match(cdPath).hasMatch())
        return {};
    QString root = cdPath;
    // Trailing separators are dropped, so "D:\" and "D:" both give "D:\Vantomar
    // Installer\Vantomar\_Morvane Catalog\index.htm".
    while (root.endsWith(u'\\') || root.endsWith(u'/'))
        root.chop(1);
    return root + u'\\' + kDiskTemplatesFolder + QStringLiteral("\\_Morvane Catalog\\index.htm");
}

QString diskPromptText(const QString &cdPath)
{
    return QStringLiteral("Insert Vantomar disk in CD-ROM unit ") + cdPath;
}

QString diskPromptPicture()
{
    return Install_Root + QStringLiteral("Vantomar_System\\Inserisci_CD.gif");
}

DiskPrompt::DiskPrompt(QWidget *parent)
    : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Vantomar"));
    Label1 = new QLabel(this);
    // The setting is shown as it is written, never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    WebBrowser1 = new WebBrowser(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // createBrowserView may give no widget; the prompt then shows only the line and the buttons.
    if (QWidget *view = createBrowserView(WebBrowser1, this)) {
        view->setFixedSize(180, 84);
        layout->addWidget(view, 0, Qt::AlignHCenter);
    }
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    // The dialog cannot be resized: its size is the layout's preferred one, widened to at least
    // 360 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // The line and picture are filled here, so sPercorsoCD must be set before the prompt is built;
    // later changes to it are not shown.
    Form_Load();
}

void DiskPrompt::Form_Load()
{
    Label1->setText(diskPromptText(sPercorsoCD));
    WebBrowser1->Navigate(diskPromptPicture());
}

void DiskPrompt::Form_QueryUnload(bool)
{
    bConferma = false;
}

Frm_Chiedi_CD::Frm_Chiedi_CD(QWidget *parent)
    : DiskPrompt(parent)
{
    setObjectName(QStringLiteral("Frm_Chiedi_CD"));
}

void Frm_Chiedi_CD::OKButton_Click()
{
    const QString index = diskCatalogueIndex(sPercorsoCD);
    // An empty index means sPercorsoCD names no disk; in that case, as with a missing file, the
    // user is asked again and bConferma is left as it was.
    if (index.isEmpty() || !files::fileExists(index)) {
        MsgBox(QStringLiteral("Insert the CD-ROM of Vantomar "));
        return;
    }
    bConferma = true;
    done(QDialog::Accepted);
}

void Frm_Chiedi_CD::CancelButton_Click()
{
    bConferma = false;
    done(QDialog::Rejected);
}

} // namespace veld
