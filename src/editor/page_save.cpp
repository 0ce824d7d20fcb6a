#include "editor/page_save.h"

#include "common/editor_html.h"
#include "common/maker_links.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "editor/conv_engine.h"
#include "editor/conv_media.h"
#include "editor/conv_page.h"
#include "editor/main_form.h"
#include "editor/neighbour_hooks.h"
#include "editor/neighbour_windows.h"
#include "editor/page_files.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QProgressBar>
#include <new>

namespace veld {

namespace {

const QString Q = QStringLiteral("\"");
const QString kClock = QStringLiteral("Date------and-------Time");
const QString kMenuPicture = QStringLiteral("cascade-menu.jpg");

const QString kBadMenu = QStringLiteral(
    "The page cannot be published: the cascade menu file reference.js of the website cannot be read.");
const QString kFullMemory = QStringLiteral("Be careful: full memory. Close all applications.");
const QString kNotSaved = QStringLiteral("The page could not be saved.");

// How the last save that answered False ended: a failure already told to the
// user does not change by trying again at once.
enum class Failure { None, Silent, Reported };
Failure g_lastFailure = Failure::None;

bool fail(Failure kind)
{
    g_lastFailure = kind;
    return false;
}

bool failWith(const QString &message)
{
    MsgBox(message, mb::Exclamation | mb::OKOnly);
    return fail(Failure::Reported);
}

QString fileFailure(const QString &path, const FileError &e)
{
    return kNotSaved + QStringLiteral("\r\n") + path + QStringLiteral(": ") + e.description()
        + QStringLiteral(".");
}

// The main window's progress bar and status panels while a conversion runs.
class FormProgress : public ConvProgress {
public:
    explicit FormProgress(MainForm &form) : m_form(form) {}
    void showPanels(const QString &p2, const QString &p3, const QString &p4) override
    {
        m_form.ProgressBar1->setVisible(true);
        m_form.StatusBar1->setVisible(true);
        m_form.StatusBar1->setPanelText(2, p2);
        m_form.StatusBar1->setPanelText(3, p3);
        m_form.StatusBar1->setPanelText(4, p4);
    }
    void setRange(int minimum, int maximum) override { m_form.ProgressBar1->setRange(minimum, maximum); }
    void setValue(int value) override { m_form.ProgressBar1->setValue(value); }
    void finish() override
    {
        m_form.ProgressBar1->setVisible(false);
        for (int i = 2; i <= 4; ++i)
            m_form.StatusBar1->setPanelText(i, QString());
    }

private:
    MainForm &m_form;
};

QString relativeInstallPaths(const QString &text)
{
    return txt::Replace(text, Install_Root, QStringLiteral("..\\"), Qt::CaseInsensitive);
}

// The cascade menu of the website in place of its placeholder. A menu file that
// cannot be read throws FileError.
QString withMenu(const QString &text)
{
    const QString menu = Conv_MenuOrizzont(text, false);
    return menu.isEmpty() ? text : menu;
}

// External web page: the twin is stored as the surface's text, and the
// published copy is the stored twin with only its install paths, clock, menu,
// sound and vertical-menu holder converted.
bool externalPage(MainForm &form, const QString &twin)
{
    try {
        QString html;
        Get_Editor_Html(html, form.DHTMLEdit1);
        form.Testo_Conv = html;
        // An empty text would wipe the stored page: keep the twin as it is.
        if (!html.isEmpty())
            salva_file(twin, html);
    } catch (const FileError &) {
        // The copy is made from the twin as it stands.
    }

    QString text;
    try {
        text = files::readAllText(twin);
    } catch (const FileError &e) {
        form.Testo_Conv.clear();
        return failWith(fileFailure(twin, e));
    }
    text = relativeInstallPaths(text);
    if (text.contains(kClock))
        text.replace(kClock, form.txtScriptOrologio);
    form.Testo_Conv = text;
    if (text.contains(kMenuPicture)) {
        try {
            form.Testo_Conv = withMenu(text);
        } catch (const FileError &) {
            form.Testo_Conv.clear();
            return failWith(kBadMenu);
        }
    }
    if (form.Testo_Conv.contains(QStringLiteral("media/audio/"))) {
        form.Testo_Conv = Conv_Audio(form.Testo_Conv, form.Titolo->text());
        if (form.Testo_Conv.isEmpty())
            return fail(Failure::Reported); // the conversion told the user
    }
    if (form.Testo_Conv.contains(QStringLiteral("media/img/menuvert.gif")))
        form.Testo_Conv = Menu_Holder_To_Div();
    return true;
}

// One run of the short conversion; false when a media conversion failed (it
// told the user). Other failures throw.
bool shortRun(MainForm &form, const QString &raw)
{
    QString t = relativeInstallPaths(raw);
    t.replace(u'\\', u'/');
    t.remove(u'§');
    t.remove(u'ç');
    t.replace(QStringLiteral("A \r"), QStringLiteral("A "));
    t.replace(QStringLiteral("/?_"), QStringLiteral("/_"));
    t.replace(QStringLiteral("A \n"), QStringLiteral("A "));
    t.remove(QStringLiteral("file://"));
    t.replace(QStringLiteral("=k=(document.all)"), QStringLiteral("=") + Q + QStringLiteral("k=(document.all)"));
    t.replace(QStringLiteral("ChiamaMotore();"), QStringLiteral("ChiamaMotore();") + Q);
    t.replace(QStringLiteral("ClickArea();"), QStringLiteral("ClickArea();") + Q);
    if (t.contains(kClock))
        t.replace(kClock, form.txtScriptOrologio);
    if (t.contains(kMenuPicture))
        t = withMenu(t);
    const QString titolo = form.Titolo->text();
    if (t.contains(QStringLiteral("media/audio/"))) {
        t = Conv_Audio(t, titolo);
        if (t.isEmpty())
            return false;
    }
    if (t.contains(QStringLiteral("media/video/"))) {
        t = Conv_Mov(t, titolo);
        if (t.isEmpty())
            return false;
    }
    form.Testo_Conv = t;
    return true;
}

// Help-site home page and photo-show pages: paths, markers, clock, menu and
// media only; the images stay as the editor wrote them. A failure starts the
// list once more from the unconverted text.
bool shortConversion(MainForm &form)
{
    QString raw;
    Get_Editor_Html(raw, form.DHTMLEdit1);
    if (raw.isEmpty())
        return fail(Failure::Silent);
    QString failure;
    for (int run = 0; run < 2; ++run) {
        form.Testo_Conv.clear();
        try {
            if (!shortRun(form, raw)) {
                form.Testo_Conv.clear();
                return fail(Failure::Reported); // the media conversion told the user
            }
            return true;
        } catch (const FileError &) {
            failure = kBadMenu;
        } catch (const conv::ConvError &e) {
            failure = e.message();
        } catch (const std::bad_alloc &) {
            failure = kFullMemory;
        }
    }
    form.Testo_Conv.clear();
    return failWith(failure);
}

// The browser-version gate: true when the version is one the conversion
// handles. The program never ends here: an unhandled version is told and the
// save answers False.
bool versionHandled()
{
    const QString v = txt::Left(sVersioneIE, 3);
    if (v == QStringLiteral("5.5") || v == QStringLiteral("6.0") || v == QStringLiteral("7.0"))
        return true;
    // A text that is not digit, point, digit is no version: save as the default does.
    if (v.size() != 3 || !v[0].isDigit() || v[1] != u'.' || !v[2].isDigit())
        return true;
    const int number = v[0].digitValue() * 10 + v[2].digitValue();
    if (number > 60) {
        frmApriSito notice(hasMainForm() ? &mainForm() : nullptr);
        notice.Label1->setText(QStringLiteral("The Vantomar vesion needs to be updated.\r\n  Connect to site:"));
        const QString address = Maker_Home_Address();
        notice.lblSito->setText(address);
        notice.lblSito->setToolTip(QStringLiteral("Click here to go to the Website: ") + address);
        ui().showModal(&notice, QStringLiteral("frmApriSito"));
        return fail(Failure::Reported);
    }
    if (number < 55) {
        MsgBox(QStringLiteral("The Internet Explorer version installed is out of date.\r\n"
                              "Reinsert the CD-ROM of Vantomar and update Internet Explorer"),
               mb::Critical | mb::OKOnly, QStringLiteral("Attention!"));
        return fail(Failure::Reported);
    }
    return fail(Failure::Silent);
}

bool fullConversion(MainForm &form)
{
    if (!versionHandled())
        return false;
    QString html;
    Get_Editor_Html(html, form.DHTMLEdit1);
    form.Testo = html;
    if (html.isEmpty())
        return fail(Failure::Silent);
    FormProgress progress(form);
    form.Testo_Conv = Conv_Page(html, form.Titolo->text(), &progress);
    if (form.Testo_Conv.isEmpty())
        return fail(Failure::Reported); // the conversion told the user why
    return true;
}

} // namespace

bool Salvataggio_Doc_Cor()
{
    g_lastFailure = Failure::None;
    MainForm &form = mainForm();
    form.Testo_Conv.clear();

    const QString twin = form.DHTMLEdit1->CurrentDocumentPath();
    // The catalogue, its templates and downloaded collections are never saved.
    if (twin.toLower().contains(Install_Root.toLower() + QStringLiteral("_")))
        return true;
    if (txt::Left(twin.toUpper(), 2) != QStringLiteral("C:"))
        return true;

    QString published = twin;
    published.remove(u'ç');
    published.remove(u'§');

    bool converted = false;
    if (twin.contains(QStringLiteral("_y_")))
        converted = externalPage(form, twin);
    else if (twin.contains(QStringLiteral("_HELP\\çindex.htm")) || twin.contains(QStringLiteral("§_2_")))
        converted = shortConversion(form);
    else
        converted = fullConversion(form);
    if (!converted || form.Testo_Conv.isEmpty()) {
        form.Testo_Conv.clear();
        return g_lastFailure == Failure::None ? fail(Failure::Silent) : false;
    }

    try {
        salva_file(published, form.Testo_Conv);
    } catch (const FileError &e) {
        return failWith(fileFailure(published, e));
    }
    DoEvents();
    Save_Document(false);
    return true;
}

bool Save_Until_Done()
{
    for (;;) {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            if (Salvataggio_Doc_Cor())
                return true;
            if (g_lastFailure == Failure::Reported)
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
    files::writeText(nome_file, text);
}

QString Menu_Holder_To_Div()
{
    QString text = mainForm().Testo_Conv;
    text.replace(QStringLiteral("<IMG id=menuHolder"), QStringLiteral("<DIV id=menuHolder"));
    text.replace(QStringLiteral("menuvert.gif") + Q + QStringLiteral(">"),
                 QStringLiteral("menuvert.gif") + Q + QStringLiteral("></DIV>"));
    return text;
}

} // namespace veld
