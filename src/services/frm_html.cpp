/*
 * Keeps blocks of the user's own HTML for the open page, each in a numbered text file of the
 * site's media\img folder. Each block's place in the page is marked by a placeholder picture
 * element named "html_ext" + number. Page_Key turns the open page's twin path into the key that,
 * with the number, names the block files. blockNumbers and highestBlockNumber find a page's blocks
 * from a folder listing. frmHTML lists the blocks, shows and rewrites the chosen one, adds a new
 * one with its placeholder, or deletes a block file and removes its placeholder from the saved
 * page.
 */
#include "services/frm_html.h"

#include "common/external_html.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "editor/template_boxes.h"
#include "elements/geometry_commands.h"
#include "elements/positioned_elements.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"External HTML", "/_HELP/_4_Ext_HTML.htm"},
};
const QString kItem = QStringLiteral("Script HTML ");

QString imgFolder()
{
    return sPercorsoSito + QStringLiteral("media\\img\\");
}

// Every action of the dialog works on the blocks of the document currently open in the editor.
QString openPageKey()
{
    return Page_Key(mainForm().DHTMLEdit1->CurrentDocumentPath(), sPercorsoSito);
}

// Text boxes give LF; the block files keep the page's CR LF.
QString withCrLf(QString text)
{
    // CR LF is first collapsed to LF so that existing CR LF pairs do not become CR CR LF:
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// Reports a failure itself and returns false, so callers only have to stop.
bool writeBlock(const QString &path, const QString &html)
{
    try {
        files::writeAllBytes(path, externalHtmlFileBytes(withCrLf(html)));
        return true;
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The block could not be written: ") + path + QStringLiteral(": ") + e.description() + u'.',
               mb::OKOnly | mb::Exclamation);
    }
    return false;
}

QString readBlock(const QString &path)
{
    try {
        QString text = externalHtmlFromFile(files::readAllBytes(path));
        // A single trailing CR LF is dropped before the text reaches the box. An unreadable file
        // shows as empty text.
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text;
    } catch (const FileError &) {
        return {};
    }
}
} // namespace

// Removes the site folder and every occurrence of the listed markers and ".htm", wherever they
// appear, then turns spaces into hyphens. sPercorsoSito + "§_0_My Page.htm" gives "My-Page".
QString Page_Key(const QString &twinPath, const QString &siteFolder)
{
    QString key = twinPath;
    key.remove(siteFolder);
    for (const char16_t *part : {u"ç", u"§", u"_2_", u"_3_", u"_0_", u"_4_", u"_x_", u".htm"})
        key.remove(QString::fromUtf16(part));
    return key.replace(u' ', u'-');
}

QString blockFile(const QString &siteFolder, const QString &pageKey, int number)
{
    // Key and number are joined directly: key "My-Page" with number 3 gives
    // media\img\External_HTML_My-Page3.txt.
    return siteFolder + QStringLiteral("media\\img\\External_HTML_") + pageKey + QString::number(number)
           + QStringLiteral(".txt");
}

QList<int> blockNumbers(const QStringList &names, const QString &pageKey)
{
    const QString prefix = QStringLiteral("External_HTML_") + pageKey;
    QList<int> numbers;
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral(".txt")))
            continue;
        // rest is the text between the prefix and ".txt": "External_HTML_My-Page12.txt" gives
        // "12". A name such as "External_HTML_My-Page-Two1.txt" gives "-Two1", which is not all
        // digits and is skipped.
        const QString rest = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        // At most nine digits are accepted, so toInt cannot overflow an int.
        if (rest.isEmpty() || rest.size() > 9
            || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        numbers << rest.toInt();
    }
    // Sorted so that last() is the highest number and the dialog lists blocks in order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int highestBlockNumber(const QString &siteFolder, const QString &pageKey)
{
    QStringList names;
    try {
        // A folder that cannot be listed counts as having no blocks, so the next block is number
        // 1.
        names = files::list(siteFolder + QStringLiteral("media\\img"));
    } catch (const FileError &) {
    }
    const QList<int> numbers = blockNumbers(names, pageKey);
    return numbers.isEmpty() ? 0 : numbers.last();
}

QString blockPlaceholder(const QString &picturePath, int number, const QString &zIndex, const QString &left,
                          const QString &top)
{
    // The template is made one line, and each '>' gets the name attribute before it. The z-index,
    // left and top replace only the exact template texts "Z-INDEX: 100", "LEFT: 238px" and "TOP:
    // 108px".
    QString tag = TAG_IMG;
    tag.remove(QStringLiteral("\r\n"));
    tag.replace(kTagImgDummyPath, picturePath);
    tag.replace(QStringLiteral(">"), QStringLiteral(" name=html_ext") + QString::number(number) + QStringLiteral(" >"));
    tag.replace(QStringLiteral("Z-INDEX: 100"), QStringLiteral("Z-INDEX: ") + zIndex);
    tag.replace(QStringLiteral("LEFT: 238px"), QStringLiteral("LEFT: ") + left + QStringLiteral("px"));
    tag.replace(QStringLiteral("TOP: 108px"), QStringLiteral("TOP: ") + top + QStringLiteral("px"));
    return tag;
}

bool addBlock(const QString &html, const QString &picture, const QString &left, const QString &top)
{
    const QString key = openPageKey();
    // The new number follows the highest one in use, so gaps are not refilled: with blocks 1, 2
    // and 5, the new one is 6.
    const int number = highestBlockNumber(sPercorsoSito, key) + 1;
    const QString target = imgFolder() + picture;
    try {
        // A picture the website holds as it is keeps its date (Update Website
        // sends what has a new one).
        if (files::copyFileIfChanged(Vantomar_System + QStringLiteral("media\\img\\") + picture, target))
            files::setArchiveOnly(target);
    } catch (const FileError &e) {
        // A failed picture copy stops before any block file exists. A failed block write below
        // leaves the copied picture in place.
        MsgBox(QStringLiteral("Error in copy of file!!! Code:") + e.description(), mb::OKOnly | mb::Exclamation);
        return false;
    }
    if (!writeBlock(blockFile(sPercorsoSito, key, number), html))
        return false;
    // The placeholder is pasted only once the block file exists, and it points at the picture's
    // copy in the site folder.
    Paste_At_Body_End(blockPlaceholder(target, number, FzIndex(), left, top));
    return true;
}

// Edits pageHtml in place and returns it. A case-insensitive hit of "name=html_ext" + number
// counts only when no digit follows it, so block 1 does not match "html_ext12". For such a hit,
// the nearest "<SPAN" before it, up to the next "</SPAN>", is taken if that text holds "EXT_HTML".
// Otherwise the nearest "<IMG" up to the first '>' after the hit is taken under the same test. The
// first hit that yields a text ends the search.
QString Remove_Ext_Html_Placeholder(QString &pageHtml, int number)
{
    const QString key = QStringLiteral("name=html_ext") + QString::number(number);
    qsizetype at = pageHtml.indexOf(key, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        const qsizetype after = at + key.size();
        const bool whole = after >= pageHtml.size() || !pageHtml[after].isDigit();
        if (whole) {
            QString candidate;
            const qsizetype span = pageHtml.lastIndexOf(QStringLiteral("<SPAN"), at, Qt::CaseInsensitive);
            if (span >= 0) {
                const qsizetype end = pageHtml.indexOf(QStringLiteral("</SPAN>"), span);
                if (end >= 0 && pageHtml.mid(span, end + 7 - span).contains(QStringLiteral("EXT_HTML")))
                    candidate = pageHtml.mid(span, end + 7 - span);
            }
            if (candidate.isEmpty()) {
                const qsizetype img = pageHtml.lastIndexOf(QStringLiteral("<IMG"), at, Qt::CaseInsensitive);
                const qsizetype end = img >= 0 ? pageHtml.indexOf(u'>', at) : -1;
                if (end >= 0 && pageHtml.mid(img, end + 1 - img).contains(QStringLiteral("EXT_HTML")))
                    candidate = pageHtml.mid(img, end + 1 - img);
            }
            if (!candidate.isEmpty()) {
                // QString::remove takes out every occurrence of the candidate text, not only the
                // one found.
                pageHtml.remove(candidate);
                return pageHtml;
            }
        }
        at = pageHtml.indexOf(key, at + 1, Qt::CaseInsensitive);
    }
    return pageHtml;
}

frmHTML::frmHTML(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("External HTML"));
    cmbScript = new QComboBox(this);
    txtHtml = new QPlainTextEdit(this);
    txtHtml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmbAdd = new QPushButton(QStringLiteral("Add New"), this);
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    for (QPushButton *b : {cmbAdd, cmdDelete, CancelButton})
        b->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help External HTML"));
    setCaptionHelp(kCaptionHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Script HTML"), this));
    layout->addLayout(rightAlignedRow({cmbScript, cmbAdd, cmdDelete}));
    layout->addWidget(txtHtml);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton, cmdHelp}));
    cmbAdd->setVisible(false);
    cmdDelete->setVisible(false);
    connect(cmbScript, &QComboBox::activated, this, [this] { cmbScript_Click(); });
    connect(cmbAdd, &QPushButton::clicked, this, &frmHTML::cmbAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmHTML::cmdDelete_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmHTML::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmHTML::CancelButton_Click);

    // The notice comes 800 ms after construction. The timer is tied to the dialog, so it does not
    // fire once the dialog is gone.
    QTimer::singleShot(800, this, &frmHTML::Timer1_Timer);
    // The page's blocks are offered at once; the first one is shown.
    cmbScript_DropDown();
    // Add New appears only when the page already has blocks. With none, the dialog opens on an
    // empty text that OK adds as a new block.
    if (cmbScript->count() > 0) {
        cmbScript->setCurrentIndex(0);
        cmbScript_Click();
        cmbAdd->setVisible(true);
    }
}

void frmHTML::Timer1_Timer()
{
    MsgBox(QStringLiteral("Vantomar Morvane software is not responsible for the functioning of the inserted External HTML"),
           mb::OKOnly | mb::Information);
}

int frmHTML::chosenBlock() const
{
    // "Script HTML 3" gives 3; no choice, another text or a non-number gives 0.
    const QString text = cmbScript->currentIndex() < 0 ? QString() : cmbScript->currentText();
    return text.startsWith(kItem) ? text.mid(kItem.size()).toInt() : 0;
}

void frmHTML::cmbScript_DropDown()
{
    // The choice is read before clear() resets it. The same block is chosen again if its file is
    // still listed; otherwise nothing is chosen and Delete is hidden.
    const int chosen = chosenBlock();
    cmbScript->clear();
    QStringList names;
    try {
        names = files::list(imgFolder().chopped(1));
    } catch (const FileError &) {
    }
    for (int n : blockNumbers(names, openPageKey()))
        cmbScript->addItem(kItem + QString::number(n));
    const int again = chosen > 0 ? cmbScript->findText(kItem + QString::number(chosen)) : -1;
    cmbScript->setCurrentIndex(again);
    cmdDelete->setVisible(again >= 0);
}

void frmHTML::cmbScript_Click()
{
    const int n = chosenBlock();
    const QString path = blockFile(sPercorsoSito, openPageKey(), n);
    // A number whose file is gone shows empty text, and Delete keeps its current visibility.
    if (n > 0 && files::fileExists(path)) {
        txtHtml->setPlainText(readBlock(path));
        cmdDelete->setVisible(true);
    } else {
        txtHtml->clear();
    }
}

void frmHTML::cmbAdd_Click()
{
    // Clearing the choice makes chosenBlock() return 0, so OK adds the text as a new block.
    txtHtml->clear();
    txtHtml->setFocus();
    cmbScript->setCurrentIndex(-1);
    cmdDelete->setVisible(false);
}

void frmHTML::cmdDelete_Click()
{
    const int n = chosenBlock();
    const QString path = blockFile(sPercorsoSito, openPageKey(), n);
    // A chosen block, text in the box and a file on disk are all required; otherwise the click
    // does nothing.
    if (n == 0 || txtHtml->toPlainText().isEmpty() || !files::fileExists(path))
        return;
    // What the page holds goes to its file before the file is rewritten.
    if (!saveUntilDone())
        return;
    const QString twin = mainForm().DHTMLEdit1->CurrentDocumentPath();
    QString page;
    // The page text is read before the block file is deleted, so a failed read leaves both the
    // block file and its placeholder.
    try {
        page = files::readAllText(twin);
        files::deleteFile(path);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The block could not be deleted: ") + e.description() + u'.', mb::OKOnly | mb::Exclamation);
        return;
    }
    Rewrite_Open_Page(Remove_Ext_Html_Placeholder(page, n));
    txtHtml->clear();
    // With the list cleared no block is chosen, so a later OK adds a block rather than overwriting
    // one.
    cmbScript->clear();
    cmdDelete->setVisible(false);
}

void frmHTML::OKButton_Click()
{
    const int chosen = chosenBlock();
    if (chosen > 0) {
        // The chosen block takes the text; its placeholder stays where it is.
        if (!writeBlock(blockFile(sPercorsoSito, openPageKey(), chosen), txtHtml->toPlainText()))
            return;
    } else if (!txtHtml->toPlainText().trimmed().isEmpty()) {
        // With no block chosen, blank text adds nothing and the dialog just closes. A new block's
        // placeholder goes at left 470, top 335 with the EXT_HTML.JPG picture, and the page is
        // saved afterwards.
        if (!addBlock(txtHtml->toPlainText(), QStringLiteral("EXT_HTML.JPG"), QStringLiteral("470"), QStringLiteral("335")))
            return;
        hide();
        Salvataggio_Doc_Cor();
    }
    accept();
}

void frmHTML::CancelButton_Click()
{
    bConferma = false;
    reject();
}

void mnu_external_html_dialog()
{
    frmHTML dialog(&mainForm());
    ui().showModal(&dialog, QStringLiteral("frmHTML"));
}

} // namespace veld
