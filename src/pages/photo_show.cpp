/*
 * Fills in a photo-show page just copied from its model, or takes it away again.
 * photoShowGeneration asks for the show options and a picture folder, and keeps only the pictures
 * now found in the website's media\img folder. fillPhotoShow then rewrites the page's script and
 * arrows, and the result is written back. Every failure goes through giveUpPhotoShowPage, which
 * deletes the page file and the pictures newly copied for this show (held in g_newPictures) and
 * clears bConferma. On success sRisultato holds the page path.
 */
#include "pages/photo_show.h"

#include "elements/frm_cartella_slide.h"

#include "common/media_copy.h"
#include "common/site_pass_check.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "elements/frm_cartella_slide.h"
#include "elements/frm_scelta_slide.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include "platform/files/staged_files.h"

#include <QUrl>

#include <utility>

namespace veld {

// Both spans start with the marks that fillPhotoShow cuts out of an automatic show's text.
const QString kPhotoShowForwardArrow = QStringLiteral(
    "<span id=\"DEX\" style=\"z-index: 3; left: 245px; width: 50px; position: absolute; top: 520px; "
    "height: 21px\"><a href=\"Javascript:Avanti();\"><img src=\"media/img/f_dex.gif\" name=\"Freccia_Dx\" "
    "width=\"50\" height=\"21\" border=\"0\" alt=\"\" "
    "onmouseover=\"Cambia_Sin('Freccia_Dx','media/img/f_dex_on.gif')\" "
    "onmouseout=\"Cambia_Sin('Freccia_Dx','media/img/f_dex.gif')\"></a></span>");
const QString kPhotoShowBackArrow = QStringLiteral(
    "<span id=\"SIN\" style=\"z-index: 3; left: 165px; width: 50px; position: absolute; top: 520px; "
    "height: 21px\"><a href=\"Javascript:Indietro();\"><img src=\"media/img/f_sin.gif\" name=\"Freccia_Sin\" "
    "width=\"50\" height=\"21\" border=\"0\" alt=\"\" "
    "onmouseover=\"Cambia_Sin('Freccia_Sin','media/img/f_sin_on.gif')\" "
    "onmouseout=\"Cambia_Sin('Freccia_Sin','media/img/f_sin.gif')\"></a></span>");

namespace {

// Durations are cut to this many digits: far more than any show needs, and
// seconds times 1000 stay well inside a browser timer.
constexpr int kMaxDigits = 6;

// The whole number at the start of the text, 0 when it starts with no digit.
qint64 leadingNumber(QStringView text)
{
    // Reads at most kMaxDigits digits: "12s" gives 12, "1234567" gives 123456.
    qint64 value = 0;
    for (int i = 0; i < text.size() && i < kMaxDigits && text[i].isDigit(); ++i)
        value = value * 10 + text[i].digitValue();
    return value;
}

// A number as the page writes it: a blank, then its digits.
QString withBlank(qint64 value)
{
    // E.g. 5 gives " 5".
    return u' ' + QString::number(value);
}

// Cuts from the start text through the end text (or up to it, when the end is
// not included); nothing is cut unless both are found.
void cutBlock(QString &text, const QString &start, const QString &end, bool includeEnd)
{
    const qsizetype from = text.indexOf(start);
    if (from < 0)
        return;
    // The end is looked for only after the start, so an earlier end text does not count.
    const qsizetype to = text.indexOf(end, from + start.size());
    if (to < 0)
        return;
    // For includeEnd the end text goes as well; otherwise the cut stops right before it.
    text.remove(from, to - from + (includeEnd ? end.size() : 0));
}

// The pictures the show being made copied into the website anew: a show given
// up takes them away again, so that the website is as it was.
QStringList g_newPictures;

} // namespace

// A message is shown only when one is given; the page file and new pictures are removed either
// way.
void giveUpPhotoShowPage(const QString &P, const QString &message)
{
    if (!message.isEmpty())
        MsgBox(message, mb::OKOnly);
    try {
        files::deleteFile(P);
    } catch (const FileError &e) {
        // A page already gone is not reported.
        if (e.number() != FileError::FileNotFound)
            MsgBox(QStringLiteral("Error in deletion of temporary file!"), mb::OKOnly);
    }
    // std::exchange empties the list first, so a second give-up deletes no pictures.
    for (const QString &picture : std::exchange(g_newPictures, {})) {
        try {
            files::deleteFile(picture);
        } catch (const FileError &) {
            // Left behind: an unused picture in the website loses nothing.
        }
    }
    bConferma = false;
}

void photoShowPicturesKept()
{
    // After this a give-up deletes no pictures.
    g_newPictures.clear();
}

QString photoShowFailureText(const FileError &failure)
{
    return QStringLiteral("Error occurred while creating. code:") + QString::number(failure.number())
           + QStringLiteral("\r\n") + failure.path() + QStringLiteral(": ") + fileErrorCause(failure);
}

PhotoShowOptions parsePhotoShowOptions(const QString &options)
{
    PhotoShowOptions parsed;
    // "Interattivo" anywhere in the text makes the show manual.
    parsed.manual = options.contains(QStringLiteral("Interattivo"));
    const qsizetype incro = options.indexOf(QStringLiteral("-INCRO="));
    // The number follows right after the mark, e.g. "-INCRO=2" gives 2; absent marks leave the
    // field as PhotoShowOptions sets it.
    if (incro >= 0)
        parsed.fadeSeconds = leadingNumber(QStringView(options).mid(incro + 7));
    const qsizetype t = options.indexOf(QStringLiteral("T="));
    if (t >= 0)
        parsed.imageSeconds = leadingNumber(QStringView(options).mid(t + 2));
    return parsed;
}

QStringList photoShowPictures(const QString &folder)
{
    const QString base = files::withBackslash(folder);
    QStringList pictures;
    for (const QString &name : files::list(base)) {
        // Only .jpg, .gif, .jpeg and .png names count, in any case.
        if (name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
            || name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)
            || name.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive)
            || name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            pictures << name;
    }
    return pictures; // the listing is already in case-blind name order
}

QString photoShowPictureUrl(const QString &fileName)
{
    // The site name is percent-encoded for the script string, so a blank becomes %20.
    return QStringLiteral("media/img/")
        + QString::fromLatin1(QUrl::toPercentEncoding(mediaSiteName(fileName)));
}

QString fillPhotoShow(QString text, const QStringList &pictures, const PhotoShowOptions &options,
                        bool automatic, const QString &forwardBox, const QString &backBox)
{
    QString list;
    // One "var imageN" per picture, numbered from 1, in place of the model's commented sample
    // line.
    for (int i = 0; i < pictures.size(); ++i)
        list += QStringLiteral("var image") + QString::number(i + 1) + QStringLiteral(" = \"")
            + photoShowPictureUrl(pictures[i]) + QStringLiteral("\";");
    text.replace(QStringLiteral("//var image1=\"media/img/slide.jpg\""), list);

    if (automatic) {
        // An automatic show loses its forward arrow span through its end, and its back arrow span
        // up to the "</center>".
        cutBlock(text, QStringLiteral("<span id=\"DEX\""), QStringLiteral("</a></span>"), true);
        cutBlock(text, QStringLiteral("<span id=\"SIN\""), QStringLiteral("</center>"), false);
    }
    // E.g. three pictures give "var last_im= 3".
    text.replace(QStringLiteral("var last_im=1"), QStringLiteral("var last_im=") + withBlank(pictures.size()));
    if (!pictures.isEmpty())
        text.replace(QStringLiteral("media/img/slide.jpg"), photoShowPictureUrl(pictures.first()));
    if (!options.manual) {
        // A show that is not manual also loses the arrow boxes the caller passes.
        if (!forwardBox.isEmpty())
            text.remove(forwardBox);
        if (!backBox.isEmpty())
            text.remove(backBox);
    }
    if (options.imageSeconds > 0) {
        // A positive time switches on the timer and the first call: 4 seconds gives
        // setTimeout("Avanti()", 4000).
        text.replace(QStringLiteral("//setTimeout(\"Avanti()\",2500)"),
                     QStringLiteral("setTimeout(\"Avanti()\",") + withBlank(options.imageSeconds * 1000)
                         + u')');
        text.replace(QStringLiteral("//Avanti()"), QStringLiteral("Avanti()"));
    }
    // E.g. a fade of 2 gives "blendTrans(duration= 2)".
    text.replace(QStringLiteral("blendTrans(duration=3)"),
                 QStringLiteral("blendTrans(duration=") + withBlank(options.fadeSeconds) + u')');
    return text;
}

void photoShowGeneration(const QString &P)
{
    MainForm &form = mainForm();
    // Kept because the dialogs below overwrite sRisultato.
    const QString pageName = sRisultato;

    {
        // The dialog is closed and destroyed before its answer is read.
        Frm_Scelta_Slide options(&form);
        showAnswerDialog(&options, QStringLiteral("Frm_Scelta_Slide"));
    }
    if (!bConferma) {
        giveUpPhotoShowPage(P);
        return;
    }
    // The options dialog leaves its answer as text in sRisultato.
    const PhotoShowOptions parsed = parsePhotoShowOptions(sRisultato);

    g_newPictures.clear();
    {
        Frm_Cartella_Slide folder(&form);
        showAnswerDialog(&folder, QStringLiteral("Frm_Cartella_Slide"));
        // Taken before the dialog goes, so that a give-up can delete these pictures.
        g_newPictures = folder.copiedAnew;
    }
    // An empty folder answer means the user gave up.
    if (sRisultato.isEmpty()) {
        giveUpPhotoShowPage(P);
        return;
    }
    // Only pictures the website now holds go into the show.
    QStringList pictures;
    try {
        pictures = photoShowPictures(sRisultato);
    } catch (const FileError &e) {
        giveUpPhotoShowPage(P, photoShowFailureText(e));
        return;
    }
    QStringList copied;
    for (const QString &picture : pictures) {
        // Listed pictures whose copy did not reach media\img are left out.
        if (files::fileExists(sPercorsoSito + QStringLiteral("media\\img\\") + mediaSiteName(picture)))
            copied << picture;
    }
    if (copied.isEmpty()) {
        giveUpPhotoShowPage(
            P, QStringLiteral("Operation cancelled: the folder you indicated does not contain valid images."));
        return;
    }

    try {
        // The page is read, filled and written back; a read or write error gives the page up.
        form.Testo = files::readAllText(P);
        form.Testo = fillPhotoShow(form.Testo, copied, parsed, form.bSlideAutomatico,
                                     form.f_avanti_slide, form.f_indietro_slide);
        files::writeText(P, surface::withReferencesOutsideCodePage(form.Testo));
    } catch (const FileError &e) {
        giveUpPhotoShowPage(P, photoShowFailureText(e));
        return;
    }

    sRisultato = pageName;
    // When sRisultato2 is "1", the new page is loaded, and the result counts as made only if the
    // editor now shows its "§_2_" file.
    if (sRisultato2 == QStringLiteral("1")) {
        const QString twin = sPercorsoSito + QStringLiteral("§_2_") + pageName + QStringLiteral(".htm");
        Carica_Modello(sPercorsoSito, QStringLiteral("_2_") + pageName + QStringLiteral(".htm"));
        if (form.DHTMLEdit1->CurrentDocumentPath().compare(twin, Qt::CaseInsensitive) != 0) {
            // The load told the user why; the page is not left half made.
            giveUpPhotoShowPage(P);
            return;
        }
    }
    // The caller gets the page path, no longer the name.
    sRisultato = P;
    bConferma = true;
}

} // namespace veld
