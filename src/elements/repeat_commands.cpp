/*
 * Menu handlers that repeat, move or delete the selected image, logo or active button on every
 * page of the website. Each handler checks for an open website page, reads the name of the
 * selected element, shows a help page and asks a Yes/No/Cancel question. It then hands the work to
 * runSitePass, with a lambda that calls the Propagate_* functions. Connect_Repeat_Commands wires
 * each menu action to its handler.
 */
#include "elements/repeat_commands.h"

#include "editor/command_wiring.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/menu_state.h"
#include "elements/positioned_elements.h"
#include "elements/repeated_elements.h"
#include "platform/surface/decmd.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QMenu>

namespace veld {

namespace {

// A help page path, relative to sPercorsoCD, together with the caption of its help window.
struct HelpTopic {
    const char *page;
    const char *caption;
};
const HelpTopic kImages{"/_HELP/_6_Ins Image.htm", "Help - Select Image"};
const HelpTopic kLogos{"/_HELP/_6_Ins Mark.htm", "Help - Logo Management"};
const HelpTopic kButtons{"/_HELP/_6_Ins Button.htm", "Help - Active Button"};

void help(const HelpTopic &topic)
{
    Show_Help(sPercorsoCD + QString::fromLatin1(topic.page), QString::fromLatin1(topic.caption),
              QStringLiteral("True"));
}

bool confirmed(const QString &question)
{
    // Only Yes goes ahead; No and Cancel both leave the website untouched.
    return MsgBox(question, mb::YesNoCancel | mb::Question) == mb::Yes;
}

// The enum's values index the questions array, so its order must match the order of the questions.
enum class Action { Reproduce, Move, Delete };

// Image and logo: one command under two topics, for whatever element is selected.
void pictureCommand(const HelpTopic &topic, const QString &what, Action action)
{
    if (!requireOpenPage())
        return;
    // The name is read before the help page and the question are shown.
    QString name = Selected_Element_Name();
    help(topic);
    static const char *questions[] = {"Would you like to reproduce the %1 in the whole Website?",
                                      "Would you like to move the %1 in the whole Website?",
                                      "Do you want to delete the %1 in the whole Website?"};
    // With no element selected as a whole, the name is empty and the command ends after the
    // question, doing nothing.
    if (!confirmed(QString::fromLatin1(questions[int(action)]).arg(what)) || name.isEmpty())
        return;
    // Only the "Cancella" mode deletes. "mr" with keepName true moves the element under its own
    // name, and Reproduce leaves the name free to change.
    runSitePass([&name, action](SitePass &pass) {
        switch (action) {
        case Action::Reproduce:
            // menuImage is false for both topics, so images and logos share the "mr" prefix and
            // the marchio_ripetuto kind.
            Propagate_Image(pass, name, false, QString(), false);
            break;
        case Action::Move:
            Propagate_Image(pass, name, true, QStringLiteral("mr"), false);
            break;
        case Action::Delete:
            Propagate_Image(pass, name, true, QStringLiteral("Cancella"), false);
            break;
        }
    });
}

} // namespace

QString Selected_Element_Name()
{
    // The form's surface is used directly here, not through editorSurface().
    EditingSurface *surface = mainForm().DHTMLEdit1;
    if (!surface->isLoaded())
        return {};
    const HtmlSelection selection = surface->DOM().selection();
    // Only a "Control" selection, that is an element selected as a whole, yields a name; a text
    // selection yields "".
    if (selection.type() != QStringLiteral("Control"))
        return {};
    return selection.createRange().commonParentElement().name();
}

void mnu_riproduci_marchio_Click()
{
    pictureCommand(kImages, QStringLiteral("Image"), Action::Reproduce);
}

void mnu_sposta_marchio_Click()
{
    pictureCommand(kImages, QStringLiteral("Image"), Action::Move);
}

void mnu_canc_marchio_Click()
{
    pictureCommand(kImages, QStringLiteral("Image"), Action::Delete);
}

void mnu_riproduci_marchio1_Click()
{
    pictureCommand(kLogos, QStringLiteral("Logo"), Action::Reproduce);
}

void mnu_sposta_marchio1_Click()
{
    pictureCommand(kLogos, QStringLiteral("Logo"), Action::Move);
}

void mnu_canc_marchio1_Click()
{
    pictureCommand(kLogos, QStringLiteral("Logo"), Action::Delete);
}

void Propagate_Button_Command(const QString &modeWord)
{
    if (!requireOpenPage())
        return;
    help(kButtons);
    // The command goes on only when the surface reports the hyperlink command as Enabled, and
    // otherwise returns before asking anything.
    if (mainForm().DHTMLEdit1->QueryStatus(decmd::HYPERLINK) != decmd::Enabled)
        return;
    const QString name = Selected_Element_Name();
    if (!confirmed(QStringLiteral("Would you like to ") + modeWord + QStringLiteral(" the Active Button in the whole Website?")))
        return;
    const bool move = modeWord == QStringLiteral("move");
    // The first matching row settles a name that holds several marks.
    const bool print = nameHoldsAny(name, {"sr", "Tasto_Stampa"});
    const bool active = !print && nameHoldsAny(name, {"HOME", "Subject", "pu", "pa", "Argomento"});
    if (active) {
        // The picture pass returns the name the button ends up with, and the text pass uses that
        // name to find its text block.
        runSitePass([&](SitePass &pass) {
            const QString n = Propagate_Active_Button(pass, name, move, false);
            Propagate_Button_Text(pass, name, move, n, false);
        });
    } else if (print || nameHoldsAny(name, {"ps", "rr"})) {
        runSitePass([&](SitePass &pass) { Propagate_Print_Button(pass, name, move, false); });
    }
}

void mnu_riproduci_Click()
{
    Propagate_Button_Command(QStringLiteral("reproduce"));
}

void mnu_sposta_Click()
{
    Propagate_Button_Command(QStringLiteral("move"));
}

void mnu_canc_pulsante_Click()
{
    if (!requireOpenPage())
        return;
    const QString name = Selected_Element_Name();
    help(kButtons);
    if (!confirmed(QStringLiteral("Do you want to delete the Active Button in the whole Website?")) || name.isEmpty())
        return;
    // Deleting removes the button with keepName and deleting both set, then removes its text block
    // under the name that the first pass returned.
    runSitePass([&](SitePass &pass) {
        const QString n = Propagate_Active_Button(pass, name, true, true);
        Propagate_Button_Text(pass, name, false, n, true);
    });
}

void mnu_pulsante_prog_Click()
{
    // The same rule as the Active Button menu, one level lower.
    InsertButton_g_Click();
}

void Connect_Repeat_Commands(MainForm &form)
{
    connectItem(form, form.mnu_riproduci_marchio, mnu_riproduci_marchio_Click);
    connectItem(form, form.mnu_sposta_marchio, mnu_sposta_marchio_Click);
    connectItem(form, form.mnu_canc_marchio, mnu_canc_marchio_Click);
    connectItem(form, form.mnu_riproduci_marchio1, mnu_riproduci_marchio1_Click);
    connectItem(form, form.mnu_sposta_marchio1, mnu_sposta_marchio1_Click);
    connectItem(form, form.mnu_canc_marchio1, mnu_canc_marchio1_Click);
    connectItem(form, form.mnu_riproduci, mnu_riproduci_Click);
    connectItem(form, form.mnu_sposta, mnu_sposta_Click);
    connectItem(form, form.mnu_canc_pulsante, mnu_canc_pulsante_Click);
    // The handler is tied to aboutToShow, so it runs each time the submenu opens rather than when
    // an item is chosen.
    QObject::connect(form.mnu_pulsante_prog, &QMenu::aboutToShow, &form, [] { mnu_pulsante_prog_Click(); });
}

} // namespace veld
