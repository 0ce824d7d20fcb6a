/*
 * Inserts a mailto link, as text or as a picture, into the open page, and keeps the user's
 * settings in EmailData.txt under Install_Root. The settings are one quoted block of "key value"
 * lines in kKeys order, and the message may run over several lines. emailSettingsText writes the
 * block, emailSetting reads one key back from it, and Load_Email_Settings fills the boxes with it
 * at construction. OK builds the link's opening from the address, subject and message, and the
 * element from the text or a picture. It then reads the page file from disk and writes the element
 * into it.
 */
#include "elements/frm_email.h"

#include "common/choose_files.h"
#include "common/markup_escape.h"
#include "editor/main_form.h"
#include "editor/template_boxes.h"
#include "elements/link_elements.h"
#include "elements/positioned_elements.h"
#include "platform/views/browser_view.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"E-Mail Address", "/_HELP/_6_Ins E-Mail.htm"},
};
// The writer and the reader both index these by position, so their order is the file's order.
const char *const kKeys[] = {"testo", "email", "oggetto", "messaggio"};

QString pictureOfEntry(int row)
{
    // Row 0 gives "Email1.gif", and so on to row 24 and "Email25.gif".
    return Vantomar_System + QStringLiteral("Email") + QString::number(row + 1) + QStringLiteral(".gif");
}

// A mailto part: everything but the unreserved characters percent-encoded, so
// "&", "?", "#", blanks and line ends cannot change the address.
QString mailtoPart(const QString &text, const QByteArray &keep = {})
{
    // Characters in keep are left as they stand.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Lines as the text boxes give them (LF) as the page and the settings keep them.
QString withCrLf(QString text)
{
    // CR LF is made LF first so existing pairs are not doubled. For example, "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}
} // namespace

QString emailSettingsPath()
{
    return Install_Root + QStringLiteral("EmailData.txt");
}

// Empty values are left out. For example, the text "Hi" and the address "a@b" give "\"testo
// Hi\r\nemail a@b\r\n\"\r\n" before the references are applied.
QString emailSettingsText(const QString &linkText, const QString &address, const QString &subject,
                            const QString &message)
{
    QString text;
    const QString values[] = {linkText, address, subject, message};
    for (int i = 0; i < 4; ++i)
        if (!values[i].isEmpty())
            text += QString::fromLatin1(kKeys[i]) + u' ' + values[i] + QStringLiteral("\r\n");
    // Letters the file's code page lacks are kept as references ("&#321;" for "Ł").
    return surface::withReferencesOutsideCodePage(u'"' + text + QStringLiteral("\"\r\n"));
}

// found must not be null. A key that is absent, or that stands out of order, gives "" with found
// false.
QString emailSetting(const QString &settings, const QString &key, bool *found)
{
    *found = false;
    QString text = settings;
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    // The keys stand in their written order; the message comes last and its
    // further lines are the message's own, whatever they start with.
    int next = 0;
    qsizetype lineStart = 0;
    // The scan stops after the message key or at the end of the text.
    while (lineStart < text.size() && next < 4) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        QString line = text.mid(lineStart, lineEnd - lineStart);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only keys at or after next are tried. Once "email" has been seen, a later line starting
        // "testo " is not read as the link text.
        for (int k = next; k < 4; ++k) {
            const QString prefix = QString::fromLatin1(kKeys[k]) + u' ';
            if (!line.startsWith(prefix))
                continue;
            if (key == QLatin1String(kKeys[k])) {
                *found = true;
                // The first three keys are single lines.
                if (k < 3)
                    return surface::withoutReferencesOutsideCodePage(line.mid(prefix.size()));
                // The message runs to the closing quote of the file.
                QString message = text.mid(lineStart + prefix.size());
                // This undoes the writer's ending of CR LF, quote and CR LF, in that order. For
                // example, a file ending "messaggio Hi\r\nBye\r\n\"\r\n" gives "Hi\r\nBye".
                if (message.endsWith(QStringLiteral("\r\n")))
                    message.chop(2);
                if (message.endsWith(u'"'))
                    message.chop(1);
                if (message.endsWith(QStringLiteral("\r\n")))
                    message.chop(2);
                return surface::withoutReferencesOutsideCodePage(message);
            }
            // A key other than the one asked for moves next past it, so keys are matched in order.
            next = k + 1;
            break;
        }
        lineStart = lineEnd + 1;
    }
    return {};
}

QString emailLinkOpening(const QString &address, const QString &subject, const QString &message)
{
    QString target = QStringLiteral("mailto:") + mailtoPart(address.trimmed(), "@.!$'()*+,;=");
    if (!subject.isEmpty()) {
        target += QStringLiteral("?subject=") + mailtoPart(subject);
        if (!message.isEmpty())
            target += QStringLiteral("&body=") + mailtoPart(withCrLf(message));
        target += QStringLiteral("  ");
    }
    return QStringLiteral("<A href=\"") + escapeHtmlAttribute(target) + u'"';
}

frmEmail::frmEmail(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("E-Mail Address"));
    Option1 = new QRadioButton(QStringLiteral("Text"), this);
    txtTextEmail = new QLineEdit(QStringLiteral("Contact us"), this);
    Option2 = new QRadioButton(QStringLiteral("Images from File"), this);
    Option1->setAutoExclusive(false);
    Option2->setAutoExclusive(false);
    lstEmail = new QListWidget(this);
    WebBrowser = new veld::WebBrowser(this);
    txtEmail = new QLineEdit(this);
    txtOggetto = new QLineEdit(this);
    txtTesto = new QPlainTextEdit(this);
    chkSalva = new QCheckBox(QStringLiteral("Save Settings"), this);
    cmdConferma = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    // With no auto-default button, Enter in a box does not press OK.
    cmdConferma->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help E-Mail Address"));
    setCaptionHelp(kCaptionHelp);

    auto *layout = new QVBoxLayout(this);
    auto *choice = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(Option1);
    left->addWidget(txtTextEmail);
    left->addWidget(Option2);
    left->addWidget(lstEmail);
    choice->addLayout(left);
    if (QWidget *preview = createBrowserView(WebBrowser, this)) {
        preview->setMinimumSize(160, 120);
        choice->addWidget(preview);
    }
    layout->addLayout(choice);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("* E-Mail Address"), txtEmail);
    form->addRow(QStringLiteral("Subject"), txtOggetto);
    form->addRow(QStringLiteral("Text of the message "), txtTesto);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("* Required Data"), this));
    layout->addWidget(chkSalva);
    layout->addLayout(rightAlignedRow({cmdConferma, cmdAnnulla, cmdHelp}));

    connect(Option1, &QRadioButton::clicked, this, &frmEmail::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmEmail::Option2_Click);
    connect(lstEmail, &QListWidget::itemClicked, this, &frmEmail::lstEmail_Click);
    connect(chkSalva, &QCheckBox::clicked, this, &frmEmail::chkSalva_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &frmEmail::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmEmail::cmdAnnulla_Click);

    // Settings the user saved fill the boxes; a file that cannot be read changes nothing.
    try {
        // The file is tried only when it exists. A failed read is caught, and the boxes keep their
        // defaults.
        if (files::fileExists(emailSettingsPath()))
            Load_Email_Settings(files::readAllText(emailSettingsPath()));
    } catch (const FileError &) {
    }
    for (int n = 1; n <= 25; ++n)
        lstEmail->addItem(QStringLiteral("Image") + QString::number(n));
    // Selecting row 0 and running the click handler hides the text box and unchecks Option1. The
    // dialog therefore opens in picture mode even when settings were loaded.
    lstEmail->setCurrentRow(0);
    lstEmail_Click();
}

void frmEmail::Load_Email_Settings(const QString &text)
{
    // The boxes are in kKeys order. txtTesto is the only one that is not a QLineEdit, so it takes
    // the else branch.
    QWidget *boxes[] = {txtTextEmail, txtEmail, txtOggetto, txtTesto};
    for (int i = 0; i < 4; ++i) {
        bool found = false;
        const QString value = emailSetting(text, QString::fromLatin1(kKeys[i]), &found);
        if (!found)
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(boxes[i]))
            line->setText(value);
        else
            txtTesto->setPlainText(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void frmEmail::showPreview(const QString &path)
{
    WebBrowser->Navigate(path.isEmpty() ? Vantomar_System + QStringLiteral("vuota.htm") : path);
}

void frmEmail::lstEmail_Click()
{
    const int row = lstEmail->currentRow();
    // A click that leaves nothing selected, as after clearSelection, changes nothing.
    if (row < 0 || !lstEmail->currentItem() || !lstEmail->currentItem()->isSelected())
        return;
    txtTextEmail->setVisible(false);
    Option1->setChecked(false);
    showPreview(pictureOfEntry(row));
}

void frmEmail::Option1_Click()
{
    Option1->setChecked(true);
    lstEmail->clearSelection();
    Option2->setChecked(false);
    txtTextEmail->setVisible(true);
    txtTextEmail->setFocus();
    txtTextEmail->selectAll();
    showPreview(QString());
}

void frmEmail::Option2_Click()
{
    lstEmail->clearSelection();
    txtTextEmail->setVisible(false);
    Option1->setChecked(false);
    m_picture = Choose_Image_File(QStringLiteral("Select E-Mail Image"), QString(), QString());
    showPreview(m_picture);
    Option2->setChecked(false);
}

// Every click saves, whether the box ends ticked or not. The message is saved with CR LF line
// ends.
void frmEmail::chkSalva_Click()
{
    try {
        files::writeAllText(emailSettingsPath(),
                            emailSettingsText(txtTextEmail->text(), txtEmail->text(), txtOggetto->text(),
                                                withCrLf(txtTesto->toPlainText())));
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The settings could not be saved: ") + e.description() + u'.', mb::OKOnly | mb::Exclamation);
    }
}

void frmEmail::cmdConferma_Click()
{
    if (txtEmail->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Insert e-mail address, compulsory field."), mb::OKOnly);
        return;
    }
    const QString opening = emailLinkOpening(txtEmail->text(), txtOggetto->text(), txtTesto->toPlainText());
    QString element;
    if (Option1->isChecked()) {
        QString textTemplate = TAG_TESTO;
        // These texts are replaced only where TAG_TESTO matches them exactly, including the CR LF
        // after "TOP:". Otherwise the template keeps its place.
        textTemplate.replace(QStringLiteral("LEFT: 238px"), QStringLiteral("LEFT: 30px"));
        textTemplate.replace(QStringLiteral("TOP: \r\n108px"), QStringLiteral("TOP: \r\n448px"));
        element = textLinkElement(textTemplate, opening, txtTextEmail->text());
    } else {
        QString picture = m_picture;
        // A selected list entry wins over the picture chosen from a file.
        if (lstEmail->currentItem() && lstEmail->currentItem()->isSelected())
            picture = pictureOfEntry(lstEmail->currentRow());
        if (picture.isEmpty()) {
            MsgBox(QStringLiteral("Insert all requested data"), mb::OKOnly);
            return;
        }
        const QString copy = copyLinkPicture(picture);
        if (copy.isEmpty())
            return;
        // The picture is placed at 30, 448, the same spot the text template is moved to.
        element = pictureLinkElement(opening, copy, FzIndex(), QStringLiteral("30"), QStringLiteral("448"));
    }
    // The page is read from the saved file of the current document. A read failure ends the click
    // with a message and the dialog still open.
    const QString path = mainForm().DHTMLEdit1->CurrentDocumentPath();
    QString page;
    try {
        page = files::readAllText(path);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be read: ") + path + QStringLiteral(": ") + e.description() + u'.',
               mb::OKOnly | mb::Exclamation);
        return;
    }
    if (!writeElementIntoOpenPage(page, element))
        return;
    accept();
}

void frmEmail::cmdAnnulla_Click()
{
    reject();
}

} // namespace veld
