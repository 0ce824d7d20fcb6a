/*
 * The page picker dialog lists the website folder's files as labelled rows and returns the chosen
 * file name through the shared bConferma and sRisultato. pagePickerRows and popupPickerRows turn
 * raw file names into label and file pairs, filtered by the typed initial letters. mostra_file
 * reads the folder and can narrow it to pages no other page links to. When no page names the blank
 * page, mostra_file deletes it. It then writes the rows into Elenco and Elenco_Reale in step. The
 * mode word is read from sRisultato when the dialog is built, so callers must set it first.
 */
#include "links/frm_collegamento.h"

#include "common/caption_help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/wait_pointer.h"
#include "editor/main_form.h"
#include "links/frm_external_link.h"
#include "pages/unlinked_pages.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const QString kCollega = QStringLiteral("COLLEGA");
const QString kCancellazione = QStringLiteral("CANCELLAZIONE");
// The blank page that imported frames are pointed to.
const QString kBlankPage = QStringLiteral("§_1_vuota.htm");

// Help pages keyed by the window captions the picker can carry.
const CaptionHelp kHelp[] = {
    {"List of the Pages", "/_HELP/_6_Pag Go to Pag.htm"},
    {"Link to Page", "/_HELP/_6_Link Crea.htm"},
    {"Link to Popup", "/_HELP/_6_Link Crea.htm"},
};

// In these two modes Word and PDF files are listed too, and protected "§_0_" pages are left out.
bool offersDocuments(const QString &mode)
{
    return mode == kCollega || mode == kCancellazione;
}

// Removes each listed spelling anywhere in the text, not only at the end; a spelling such as
// ".dOc" stays in the label.
QString removeAll(QString text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        text.remove(QLatin1String(part));
    return text;
}

// The row of a page file, or an empty label when the name makes none.
PickerRow pageRow(const QString &N, const QString &F, const QString &mode, bool notLinked)
{
    QString tag = QStringLiteral("  ; [index]");
    // An editing file "ç…" is kept when the characters right after "ç" equal the filter as typed;
    // an empty filter keeps every such name.
    bool skipped = !(N.startsWith(QStringLiteral("ç")) && N.mid(1, F.size()) == F);
    // Otherwise the name is tried as a "§" page unless it is a ".vant" file or, outside the
    // not-linked listing, a "§_1_" page; the four characters of the marker are skipped and the
    // rest is upper-cased, so "§_2_Gite…" with filter "GI" compares "GI" to "GI" and is kept.
    if (skipped && !N.endsWith(QStringLiteral(".vant"))
        && (notLinked || !N.startsWith(QStringLiteral("§_1_")))) {
        tag = QStringLiteral("  ;  [page]");
        skipped = !(N.startsWith(QStringLiteral("§")) && N.mid(4, F.size()).toUpper() == F);
    }
    // Too short to hold a marker, a name and an extension.
    if (skipped || N.size() < 5)
        return {};

    // The marker character goes, then a leading three-character "_x_" prefix, leaving the bare
    // page name for the label.
    QString display = withoutPageExtension(N.mid(1));
    if (display.startsWith(QLatin1Char('_')))
        display = display.mid(3);
    if (display == QStringLiteral("index"))
        display = QStringLiteral("HOME PAGE");
    // The type tag comes from the prefix; popups "§_x_" show only in the not-linked listing.
    if (N.startsWith(QStringLiteral("§_2_"))) {
        tag = QStringLiteral("  ;  [photo-show]");
    } else if (N.startsWith(QStringLiteral("§_y_"))) {
        tag = QStringLiteral("  ;  [external web page]");
    } else if (N.startsWith(QStringLiteral("§_0_"))) {
        if (offersDocuments(mode))
            return {};
        tag = QStringLiteral("  ;  [protected page]");
    } else if (N.startsWith(QStringLiteral("§_x_")) && !notLinked) {
        return {};
    }
    // The label is what the user sees; the raw name is what Conferma answers.
    return {display + tag, N};
}

// Word and PDF files get a row of their own, with the extension removed from the label.
PickerRow documentRow(const QString &N)
{
    const QString upper = N.toUpper();
    if (upper.endsWith(QStringLiteral(".DOC")))
        return {removeAll(N, {".doc", ".DOC", ".Doc"}) + QStringLiteral("  ;  [Word page]"), N};
    if (upper.endsWith(QStringLiteral(".PDF")))
        return {removeAll(N, {".pdf", ".PDF", ".Pdf"}) + QStringLiteral("  ;  [Acrobat page]"), N};
    return {};
}

} // namespace

// One name can yield two rows, a page row and a document row, in that order, following the order
// of names.
QList<PickerRow> pagePickerRows(const QStringList &names, const QString &filtro,
                                  const QString &mode, bool notLinked)
{
    QList<PickerRow> rows;
    for (const QString &N : names) {
        const PickerRow page = pageRow(N, filtro, mode, notLinked);
        if (!page.label.isEmpty())
            rows.append(page);
        if (offersDocuments(mode)) {
            const PickerRow document = documentRow(N);
            if (!document.label.isEmpty())
                rows.append(document);
        }
    }
    return rows;
}

// Only "§_x_" names of at least nine characters are kept, and only when the characters from index
// 4, upper-cased, match the filter; the label drops the marker, the extension and the "_x_"
// prefix.
QList<PickerRow> popupPickerRows(const QStringList &names, const QString &filtro)
{
    QList<PickerRow> rows;
    for (const QString &N : names) {
        if (!N.startsWith(QStringLiteral("§_x_")) || N.size() < 9 || N.mid(4, filtro.size()).toUpper() != filtro)
            continue;
        rows.append({withoutPageExtension(N.mid(1)).mid(3) + QStringLiteral("  ;  [popup]"), N});
    }
    return rows;
}

frm_collegamento::frm_collegamento(QWidget *parent, bool popup)
    : VeldDialog(parent), m_mode(sRisultato), m_popup(popup)
{
    setObjectName(popup ? QStringLiteral("frm_collegamento_popup") : QStringLiteral("frm_collegamento"));
    setWindowTitle(QStringLiteral("List of the Pages"));

    createHelpButton(QStringLiteral("Help List of the Pages"), HelpTip::FollowsCaption);
    setCaptionHelp(kHelp);
    QFont bold = cmdHelp->font();
    bold.setBold(true);
    cmdHelp->setFont(bold);
    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Initial letter of the Name :"), Frame1);
    Label1->setFont(bold);
    Text1 = new QLineEdit(Frame1);
    chkNonLincati = new QCheckBox(QStringLiteral("Not Linked Pages only"), Frame1);
    chkExternalLink = new QCheckBox(QStringLiteral("External Link"), Frame1);
    chkExternalLink->setLayoutDirection(Qt::RightToLeft);
    Elenco = new QListWidget(Frame1);
    Elenco->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkNonLincati);
    checks->addStretch(1);
    checks->addWidget(chkExternalLink);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    frameLayout->addLayout(checks);
    frameLayout->addWidget(Elenco, 1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Frame1, 1);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    setFixedSize(322, 378);
    // Typing goes to the filter at once: with the "?" button first in the tab order
    // the dialog would otherwise hand the focus to its default button.
    Text1->setFocus();

    // The first fill runs before the check boxes' visibility is set; External Link shows only when
    // linking from a normal picker.
    mostra_file(1, QString());
    chkExternalLink->setVisible(m_mode == kCollega && !popup);
    chkNonLincati->setVisible(!popup);

    connect(OKButton, &QPushButton::clicked, this, &frm_collegamento::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_collegamento::CancelButton_Click);
    connect(Elenco, &QListWidget::itemDoubleClicked, this, &frm_collegamento::Elenco_DblClick);
    connect(Text1, &QLineEdit::textChanged, this, &frm_collegamento::Text1_Change);
    connect(chkNonLincati, &QCheckBox::clicked, this, &frm_collegamento::chkNonLincati_Click);
    connect(chkExternalLink, &QCheckBox::clicked, this, &frm_collegamento::chkExternalLink_Click);
}

// Runs before each listing, so the files read next are already tidied.
void frm_collegamento::tidyFolder(const QString &folder)
{
    removeFtpLogs(folder);
}

// Imported frames point to the blank page: it stays while a page names it.
bool frm_collegamento::blankPageInUse(const QString &folder)
{
    if (m_blankPageInUse >= 0)
        return m_blankPageInUse == 1;
    m_blankPageInUse = 0;
    for (const QString &name : files::list(folder)) {
        if (!isPageFileName(name) || name.contains(QStringLiteral("vuota")))
            continue;
        try {
            if (files::readAllText(folder + name).contains(QStringLiteral("_1_vuota.htm"),
                                                           Qt::CaseInsensitive)) {
                m_blankPageInUse = 1;
                break;
            }
        } catch (const FileError &) {
            // An unreadable page may point to it: keep the blank page.
            m_blankPageInUse = 1;
            break;
        }
    }
    return m_blankPageInUse == 1;
}

void frm_collegamento::mostra_file(int, const QString &filtro, bool bLincati)
{
    const QString folder = files::withBackslash(sPercorsoSito);
    tidyFolder(folder);
    const QStringList File1 = files::list(folder);
    // Rows are reused: items are blanked, then overwritten in place, so items past the new row
    // count stay as empty lines.
    for (int i = 0; i < Elenco->count(); ++i)
        Elenco->item(i)->setText(QString());
    // The main form's lstLink serves as a scratch list for the not-linked listing.
    ListBox &lstLink = mainForm().lstLink;
    lstLink.Clear();

    QList<PickerRow> rows;
    if (bLincati) {
        for (const QString &name : files::list(folder)) {
            // The interface card, blank pages, class files and index pages are never offered as
            // not-linked.
            if (name.contains(QStringLiteral("Standard_Interface_card.htm"))
                || name.contains(QStringLiteral("vuota")) || name.endsWith(QStringLiteral("class"))
                || name.contains(QStringLiteral("index.htm")))
                continue;
            lstLink.AddItem(name);
        }
        QStringList unlinked;
        // A page counts as linked by its published name, which is the file name with the "ç" and
        // "§" markers removed; protected "§_0_" pages are never listed.
        const PageLinkIndex links(sPercorsoSito, mainForm().Titolo->text());
        for (const QString &name : lstLink.items()) {
            QString published = name;
            published.remove(QStringLiteral("ç"));
            published.remove(QStringLiteral("§"));
            if (links.isLinked(published) || name.startsWith(QStringLiteral("§_0_")))
                continue;
            unlinked.append(name);
        }
        rows = pagePickerRows(unlinked, filtro, m_mode, true);
    } else {
        // Only the blank page's names are handled here: each is deleted, along with
        // "_1_vuota.htm", when no page names it, and failed deletions are ignored. Its row is
        // dropped by pageRow anyway.
        for (const QString &N : File1) {
            if (N != QStringLiteral("§_1_vuota") && N != kBlankPage)
                continue;
            if (blankPageInUse(folder))
                continue;
            try {
                files::deleteFile(folder + N);
            } catch (const FileError &) {
            }
            try {
                if (files::fileExists(folder + QStringLiteral("_1_vuota.htm")))
                    files::deleteFile(folder + QStringLiteral("_1_vuota.htm"));
            } catch (const FileError &) {
            }
        }
        rows = m_popup ? popupPickerRows(File1, filtro) : pagePickerRows(File1, filtro, m_mode, false);
    }

    // Elenco_Reale[i] always holds the file behind row i, so Conferma can map the chosen row back
    // to its file.
    for (int i = 0; i < rows.size(); ++i) {
        if (i < Elenco->count())
            Elenco->item(i)->setText(rows[i].label);
        else
            Elenco->addItem(rows[i].label);
        if (i < Elenco_Reale.size())
            Elenco_Reale[i] = rows[i].file;
        else
            Elenco_Reale.append(rows[i].file);
    }
    // A page to delete is chosen by the user: none is offered ready for Enter.
    if (m_mode == kCancellazione) {
        Elenco->setCurrentRow(-1);
        Elenco->clearSelection();
    } else if (Elenco->count() > 0) {
        // Outside deletion the first row is made current, so Enter or OK picks it at once.
        Elenco->setCurrentRow(0);
    }
}

void frm_collegamento::Conferma()
{
    const int row = Elenco->currentRow();
    // A row counts only when it is both current and selected; otherwise a message asks for a
    // choice and the dialog stays open.
    const QString label = row >= 0 && Elenco->item(row)->isSelected() ? Elenco->item(row)->text()
                                                                       : QString();
    sRisultato = label;
    if (label.isEmpty()) {
        MsgBox(QStringLiteral("Select a page!"), mb::OKOnly);
        return;
    }
    QString answer = Elenco_Reale.value(row);
    const QString upper = answer.toUpper();
    // When linking, a page answer loses its first marker character, so "§_2_Gite…" becomes
    // "_2_Gite…"; Word and PDF files keep their full name.
    if (m_mode == kCollega && !upper.endsWith(QStringLiteral(".DOC"))
        && !upper.endsWith(QStringLiteral(".PDF")))
        answer = answer.mid(1);
    sRisultato = answer;
    bConferma = true;
    unload(false);
}

void frm_collegamento::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
    unload(false);
}

void frm_collegamento::Text1_Change()
{
    // The filter is upper-cased to match pageRow's comparison, and it always gives the full
    // listing whatever chkNonLincati shows.
    mostra_file(1, Text1->text().toUpper(), false);
}

void frm_collegamento::chkNonLincati_Click()
{
    if (chkNonLincati->isChecked()) {
        // The not-linked listing reads every page, so a wait pointer is shown meanwhile.
        WaitPointerScope busy;
        mostra_file(1, QString(), true);
    } else {
        mostra_file(1, QString(), false);
    }
}

void frm_collegamento::chkExternalLink_Click()
{
    // The picker closes after the external link dialog, keeping whatever sRisultato then holds
    // unless it is empty or "VAI".
    hide();
    showExternalLinkDialog();
    unload(false);
}

void frm_collegamento::escapePressed()
{
    bConferma = false;
    unload(false);
}

// Closing with the close box always discards the answer.
void frm_collegamento::Form_QueryUnload(bool)
{
    unload(true);
}

void frm_collegamento::unload(bool closeCommand)
{
    // A second call does nothing, so an answer set by the first call is not cleared by a later
    // close.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // "VAI" still in sRisultato means the mode word was never replaced by a choice.
    if (sRisultato.isEmpty() || sRisultato == QStringLiteral("VAI") || closeCommand) {
        bConferma = false;
        sRisultato.clear();
        sRisultato2.clear();
    }
    QDialog::done(bConferma ? QDialog::Accepted : QDialog::Rejected);
}

void showPagePicker(const QString &caption)
{
    // The dialog lives on the stack and has the main form as its parent only when a main form
    // exists.
    frm_collegamento picker(hasMainForm() ? &mainForm() : nullptr);
    if (!caption.isEmpty())
        picker.setWindowTitle(caption);
    ui().showModal(&picker, QStringLiteral("frm_collegamento"));
}

} // namespace veld
