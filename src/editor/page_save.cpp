#include "editor/page_save.h"

#include "common/editor_html.h"
#include "common/maker_links.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "editor/conv_texts.h"
#include "editor/form_progress.h"
#include "editor/main_form.h"
#include "editor/conversion_services.h"
#include "editor/page_publish.h"
#include "platform/files/file_error.h"
#include "platform/files/ansi_text.h"
#include "platform/files/replace_files.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QLabel>

namespace veld {

using namespace conv::texts;

namespace {

// How a save ended. A failure already told to the user does not change by
// trying again at once.
// Cancelled: the user chose not to save now.
enum class SaveOutcome { Saved, Failed, FailedAndTold, Cancelled };

SaveOutcome tell(const QString &message)
{
    MsgBox(message, mb::Exclamation | mb::OKOnly);
    return SaveOutcome::FailedAndTold;
}

QString fileFailure(const QString &path, const FileError &e)
{
    const QString cause = files::failureCause(e);
    return kNotSaved + QStringLiteral("\r\n") + path + QStringLiteral(": ") + cause
        + (cause.endsWith(u'.') ? QString() : QStringLiteral("."));
}

// The browser-version gate: Saved when the version is one the conversion
// handles. The program never ends here: an unhandled version is told and the
// save answers False.
SaveOutcome versionGate()
{
    const QString v = txt::Left(sVersioneIE, 3);
    if (v == QStringLiteral("5.5") || v == QStringLiteral("6.0") || v == QStringLiteral("7.0"))
        return SaveOutcome::Saved;
    // A text that is not digit, point, digit is no version: save as the default does.
    if (v.size() != 3 || !v[0].isDigit() || v[1] != u'.' || !v[2].isDigit())
        return SaveOutcome::Saved;
    const int number = v[0].digitValue() * 10 + v[2].digitValue();
    if (number > 60) {
        showAddressNotice(QStringLiteral("The Vantomar vesion needs to be updated.\r\n  Connect to site:"),
                            Maker_Home_Address());
        return SaveOutcome::FailedAndTold;
    }
    if (number < 55) {
        MsgBox(QStringLiteral("The Internet Explorer version installed is out of date.\r\n"
                              "Reinsert the CD-ROM of Vantomar and update Internet Explorer"),
               mb::Critical | mb::OKOnly, QStringLiteral("Attention!"));
        return SaveOutcome::FailedAndTold;
    }
    return SaveOutcome::Failed;
}

// An external web page is published from its twin as stored: the surface's
// text as salva_file stores it, which the save then writes together with the
// published copy; the twin file as it stands when the surface gives no text.
// A twin that cannot be read throws FileError.
QString storedExternalTwin(MainForm &form, const QString &twin)
{
    QString html;
    Get_Editor_Html(html, form.DHTMLEdit1);
    // An empty text would wipe the stored page: keep the twin as it is.
    if (html.isEmpty())
        return files::readAllText(twin);
    return surface::withReferencesOutsideCodePage(html) + QStringLiteral("\r\n");
}

// The question for a page another program changed on disk, or removed, since
// it was opened here; Cancel always leaves the save for later.
int askAboutPageOnDisk(const QString &what, const QString &byWhom, const QString &twin, const QString &yesAndNo)
{
    return MsgBox(QStringLiteral("This page was ") + what
                      + QStringLiteral(" on disk after it was opened here, perhaps by another ") + byWhom
                      + QStringLiteral(":\r\n") + twin + QStringLiteral("\r\n\r\n") + yesAndNo
                      + QStringLiteral("\r\nCancel: do not save now."),
                  mb::YesNoCancel | mb::Exclamation);
}

// What the user chose about a page another program changed or removed on disk.
// Write: the file may be written (it is the one this editor last loaded or
// saved, or the user chose to overwrite it or make it again). Settled: nothing
// is to be written (the page was left removed, or loaded again from disk).
enum class DiskChoice { Write, Settled, Cancelled, ReloadFailed };

DiskChoice choiceAboutPageOnDisk(MainForm &form, EditingSurface::DiskState disk, const QString &twin)
{
    if (disk == EditingSurface::DiskState::Missing) {
        const int answer = askAboutPageOnDisk(QStringLiteral("removed or renamed"), QStringLiteral("program"), twin,
                                              QStringLiteral("Yes: save the page again under this name.\r\n"
                                                             "No: leave it removed (the changes made here are not "
                                                             "saved)."));
        if (answer == mb::No)
            return DiskChoice::Settled;
        if (answer != mb::Yes)
            return DiskChoice::Cancelled;
    }
    if (disk == EditingSurface::DiskState::Changed) {
        const int answer = askAboutPageOnDisk(QStringLiteral("changed"), QStringLiteral("editor"), twin,
                                              QStringLiteral("Yes: reload the page from disk (the changes made here "
                                                             "are lost).\r\nNo: overwrite it with the page as it is "
                                                             "here."));
        if (answer == mb::Yes)
            return form.DHTMLEdit1->LoadDocument(twin) == surface_error::Ok ? DiskChoice::Settled
                                                                           : DiskChoice::ReloadFailed;
        if (answer != mb::No)
            return DiskChoice::Cancelled;
    }
    return DiskChoice::Write;
}

SaveOutcome saveOpenPage()
{
    MainForm &form = mainForm();
    form.Testo_Conv.clear();

    const QString twin = form.DHTMLEdit1->CurrentDocumentPath();
    // The catalogue, its templates and downloaded collections are never saved.
    if (twin.toLower().contains(Install_Root.toLower() + QStringLiteral("_")))
        return SaveOutcome::Saved;
    if (txt::Left(twin.toUpper(), 2) != QStringLiteral("C:"))
        return SaveOutcome::Saved;

    // Another program (a second editor) changed, removed or renamed the page
    // since it was opened here: it is not overwritten or made again without
    // asking. The file is read once, here; the twin's write below relies on it.
    const EditingSurface::DiskState disk = form.DHTMLEdit1->diskState();
    switch (choiceAboutPageOnDisk(form, disk, twin)) {
    case DiskChoice::Write:
        break;
    case DiskChoice::Settled:
        return SaveOutcome::Saved; // what is open or on disk is what the user chose
    case DiskChoice::Cancelled:
        return SaveOutcome::Cancelled;
    case DiskChoice::ReloadFailed:
        return tell(kNotSaved + QStringLiteral("\r\n") + twin);
    }

    // Read.
    QString text;
    const PageConversion conversion = conversionOf(twin);
    switch (conversion) {
    case PageConversion::External:
        try {
            text = storedExternalTwin(form, twin);
        } catch (const FileError &e) {
            return tell(fileFailure(twin, e));
        }
        break;
    case PageConversion::Short:
        Get_Editor_Html(text, form.DHTMLEdit1);
        break;
    case PageConversion::Full:
        if (const SaveOutcome gate = versionGate(); gate != SaveOutcome::Saved)
            return gate;
        Get_Editor_Html(text, form.DHTMLEdit1);
        form.Testo = text;
        break;
    }
    if (text.isEmpty())
        return SaveOutcome::Failed;

    // Convert.
    FormProgress progress(form);
    const Publication publication = publishPage(twin, text, form.Titolo->text(), &progress);
    if (!publication.published() && publication.reason.isEmpty())
        return SaveOutcome::Failed;

    // Write: the page and its published copy together, both or neither. The
    // published copy is written beside its file first, then the twin, and only
    // then does the copy take its place (a rename, which needs no room): a full
    // disk leaves both files as they were, the edits still open here. A
    // published copy that cannot be made (a conversion that failed) leaves the
    // twin saved alone, with the user told.
    form.Disable_Toolbar();
    const QString published = publishedPathOf(twin);
    files::StagedFiles publishedCopy;
    if (publication.published()) {
        try {
            const QByteArray bytes =
                files::encodeAnsiWhole(surface::withReferencesOutsideCodePage(publication.text), published) + "\r\n";
            // An unchanged copy keeps its file and date (Update Website sends what has a new date).
            if (!files::fileHolds(published, bytes))
                publishedCopy.write(published, bytes);
        } catch (const FileError &e) {
            return tell(fileFailure(published, e));
        }
    }
    // An unchanged page leaves its file as it is; an external page's twin is
    // written from the surface's text.
    const bool diskHoldsLast = disk == EditingSurface::DiskState::Same && conversion != PageConversion::External;
    const quint32 code = form.DHTMLEdit1->SaveDocument(twin, false, diskHoldsLast);
    if (code != surface_error::Ok)
        return tell(kNotSaved + QStringLiteral("\r\n") + twin + QStringLiteral(": ")
                    + (code == surface_error::DiskFull ? QStringLiteral("The disk is full.")
                                                       : SaveFailureText(code) + QStringLiteral(".")));
    try {
        publishedCopy.commit();
    } catch (const FileError &e) {
        return tell(fileFailure(published, e));
    }
    DoEvents();
    if (!publication.published()) {
        MsgBox(publication.reason + QStringLiteral("\r\n") + kTwinKeptUnpublished, mb::Exclamation | mb::OKOnly);
        return SaveOutcome::Saved;
    }
    form.Testo_Conv = publication.text;
    return SaveOutcome::Saved;
}

} // namespace

bool openPageFileMayBeWritten()
{
    MainForm &form = mainForm();
    const QString twin = form.DHTMLEdit1->CurrentDocumentPath();
    if (twin.isEmpty())
        return true;
    switch (choiceAboutPageOnDisk(form, form.DHTMLEdit1->diskState(), twin)) {
    case DiskChoice::Write:
        return true;
    case DiskChoice::ReloadFailed:
        tell(kNotSaved + QStringLiteral("\r\n") + twin);
        return false;
    case DiskChoice::Settled:
    case DiskChoice::Cancelled:
        return false;
    }
    return false;
}

bool Salvataggio_Doc_Cor()
{
    return saveOpenPage() == SaveOutcome::Saved;
}

bool saveUntilDone()
{
    for (;;) {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const SaveOutcome outcome = saveOpenPage();
            if (outcome == SaveOutcome::Saved)
                return true;
            if (outcome == SaveOutcome::Cancelled)
                return false;
            if (outcome == SaveOutcome::FailedAndTold)
                break; // the same failure again would only repeat its message
            DoEvents();
        }
        const int answer = MsgBox(kNotSaved + QStringLiteral("\r\nChoose Retry to try again or Cancel to stop."),
                                  mb::RetryCancel | mb::Exclamation);
        if (answer != mb::Retry)
            return false;
    }
}

void salva_file(const QString &nome_file, const QString &text)
{
    // Snippets the conversion adds (names, paths) may hold letters the page
    // file keeps only as references.
    files::writeText(nome_file, surface::withReferencesOutsideCodePage(text));
}

QString Menu_Holder_To_Div(const QString &testoConv)
{
    // The holder is found by its id wherever the page writer put it among the
    // picture's attributes.
    QString text;
    qsizetype from = 0;
    for (qsizetype at = testoConv.indexOf(QStringLiteral("<IMG"), 0, Qt::CaseInsensitive); at >= 0;
         at = testoConv.indexOf(QStringLiteral("<IMG"), at + 4, Qt::CaseInsensitive)) {
        const qsizetype end = testoConv.indexOf(u'>', at);
        if (end < 0)
            break;
        const QStringView tag = QStringView(testoConv).mid(at, end - at);
        if (!tag.contains(u"id=menuHolder") && !tag.contains(u"id=\"menuHolder\""))
            continue;
        text += QStringView(testoConv).mid(from, at - from);
        text += QStringLiteral("<DIV");
        text += tag.mid(4);
        text += QStringLiteral("></DIV>");
        from = end + 1;
    }
    text += QStringView(testoConv).mid(from);
    return text;
}

} // namespace veld
