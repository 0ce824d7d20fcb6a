/*
 * Makes a new page of the open website by copying a model file and opening the copy, answering
 * through bConferma and sRisultato. NUOVA_VIDEATA first takes the page name: "index" for the home
 * page, the name dialog's answer, or a name cut from a follow-on page's file name. It then builds
 * the target file name from the model's prefix or the caller's, and copies the model. An ordinary
 * page gets its title, the open page of this website is saved, and the copy is loaded. A
 * photo-show page goes on to photoShowGeneration instead.
 */
#include "pages/page_creation.h"

#include "common/site_pass_check.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/photo_show.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QPushButton>

namespace veld {

namespace {

const QString kDefaultModel = QStringLiteral("_§_1_card.htm");
const QString kStartPageMark = QStringLiteral("VANTOMAR_TOOLS\\INFO\\TEMPLATE.HTM");

// Turns a copy error into a message; codes other than the two named ones give the code, the path
// and the cause.
void reportCopyFailure(const FileError &e)
{
    const int number = e.number();
    if (number == FileError::PathNotFound)
        MsgBox(QStringLiteral("Disk protected. Read only! impossible to create the file!"), mb::OKOnly);
    else if (number == FileError::FileAlreadyExists)
        MsgBox(QStringLiteral("The name for the new page is already in use!"), mb::OKOnly);
    else
        MsgBox(photoShowFailureText(e), mb::OKOnly);
}

} // namespace

QString strip_estensione(const QString &nome)
{
    // qMax keeps short names from wrapping: "ab.htm" gives "ab", "abc" gives "".
    return nome.left(qMax(0, nome.size() - 4));
}

// Reads the model's second character: "_çMenu.htm" gives "ç", while "_§_1_card.htm" takes "§_1_"
// and turns it into "§_4_".
QString newPagePrefix(const QString &model)
{
    if (model.mid(1, 1) != QStringLiteral("§"))
        return model.mid(1, 1);
    QString code = model.mid(1, 4);
    code.replace(QStringLiteral("_1_"), QStringLiteral("_4_"));
    // Any other "§" code, such as "§_3_", falls back to "§_4_".
    if (!code.contains(QStringLiteral("_2_")) && !code.contains(QStringLiteral("_4_")))
        code = QStringLiteral("§_4_");
    return code;
}

void NUOVA_VIDEATA(bool rich_nome, QString mod_Arg, bool Slide, bool iniziale,
                   const QString &pref_file)
{
    MainForm &form = mainForm();
    QString name;
    if (iniziale) {
        name = QStringLiteral("index");
        sRisultato = name;
        bConferma = true;
    } else if (rich_nome) {
        Frm_Nuova_Scheda dialog(&form);
        dialog.cmdHelp->setVisible(false);
        dialog.setWindowTitle(bPaginaSlide ? QStringLiteral("Name of Photo-Show Page")
                                           : QStringLiteral("Page Name"));
        showAnswerDialog(&dialog, QStringLiteral("Frm_Nuova_Scheda"));
        name = sRisultato;
    } else {
        // A follow-on page: its name comes from the file name the caller made.
        name = strip_estensione(mod_Arg).mid(4);
        sRisultato = name;
        // The kind is the text between "§_" and the next "_": "§_4_..." gives 4, while "§_y_..."
        // is not numeric and makes nothing.
        const int codeAt = mod_Arg.indexOf(QStringLiteral("§_"));
        const int codeEnd = codeAt < 0 ? -1 : mod_Arg.indexOf(QLatin1Char('_'), codeAt + 2);
        bool numeric = false;
        const int kind = codeEnd < 0 ? 0 : mod_Arg.mid(codeAt + 2, codeEnd - codeAt - 2).toInt(&numeric);
        if (!numeric) {
            // No model stands for such a page (a popup's group): nothing is made.
            bConferma = false;
            return;
        }
        // Kinds above 3 let the user choose an interface model; lower kinds name the model from
        // the first four characters.
        if (kind > 3)
            mod_Arg = Choose_Interface_Model();
        else
            mod_Arg = mod_Arg.left(4) + QStringLiteral("_card.htm");
        // Returns with sRisultato still holding the name, unlike the cleared answer below.
        if (!bConferma)
            return;
    }
    if (!bConferma) {
        sRisultato.clear();
        return;
    }

    // No model given means the card model.
    if (mod_Arg.isEmpty())
        mod_Arg = kDefaultModel;
    const QString source = sPercorsoSito + mod_Arg;
    QString target;
    if (pref_file.isEmpty()) {
        // E.g. model "_§_1_card.htm" and name "Products" give "§_4_Products.htm" in the website
        // folder.
        target = sPercorsoSito + newPagePrefix(mod_Arg) + name + QStringLiteral(".htm");
    } else {
        // With a caller's prefix both the file name and the answer are upper-cased, e.g.
        // "§_0_NEWS.htm".
        name = name.toUpper();
        sRisultato = sRisultato.toUpper();
        target = sPercorsoSito + pref_file + name + QStringLiteral(".htm");
    }

    try {
        files::copyFile(source, target);
    } catch (const FileError &e) {
        // A failed copy leaves no page, so bConferma turns false.
        reportCopyFailure(e);
        bConferma = false;
        return;
    }

    if (!bPaginaSlide) {
        try {
            // The title comes from the main form's title box.
            Set_Page_Title(target, mainForm().Titolo->text());
        } catch (const FileError &e) {
            // The page stays as copied, with the title of its model.
            MsgBox(keptOldTextMessage(e), mb::OKOnly | mb::Exclamation);
        }
        // A page of another website is left alone: New Website has saved it before
        // switching, and a save now would convert it with the new website's name
        // and menu settings.
        const QString open = form.DHTMLEdit1->CurrentDocumentPath();
        // The open page is saved only when it lies in this website and is not the start-page
        // template.
        if (!open.toUpper().contains(kStartPageMark)
            && open.startsWith(sPercorsoSito, Qt::CaseInsensitive)) {
            if (!saveUntilDone()) {
                // The user gave up saving the open page: the new page is not made.
                try {
                    // The copy is removed so that no unopened page is left; a failed delete is
                    // passed over.
                    files::deleteFile(target);
                } catch (const FileError &) {
                }
                bConferma = false;
                return;
            }
        }
        // A caller with its own prefix opens the page itself.
        if (pref_file.isEmpty())
            form.DHTMLEdit1->LoadDocument(target);
        bConferma = true;
    } else if (Slide) {
        // The photo-show step answers in bConferma and sRisultato itself.
        photoShowGeneration(target);
    }
}

} // namespace veld
