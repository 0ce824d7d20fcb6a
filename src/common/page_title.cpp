#include "common/page_title.h"

#include "common/element_ids.h"
#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "editor/main_form.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QProgressBar>
#include <array>

namespace veld {

using txt::InStr;
using txt::Left;
using txt::Mid;

namespace {

QString websiteName()
{
    return hasMainForm() ? mainForm().Titolo->text() : QString();
}

const QString kSubject = QStringLiteral("Subject...");

} // namespace

QString Page_Name_Of_File(const QString &fileName)
{
    const int length = int(fileName.size()) - 8;
    return length > 0 ? Mid(fileName, 5, length) : QString();
}

QString Page_Title_Text(const QString &source, const QString &pageName, const QString &siteName)
{
    QString text = source;

    // The forms of the subject placeholder that a model may hold.
    static const std::array<const char *, 13> variants{{
        "subject\r\n...", "SUBJECT\r\n...", "Subject\r\n ...", "subject\r\n ...", "SUBJECT\r\n ...",
        "Subject \r\n...", "subject \r\n...", "SUBJECT \r\n...", "subject...", "SUBJECT...",
        "Subject ...", "subject ...", "SUBJECT ...",
    }};
    for (const char *v : variants)
        text.replace(QString::fromLatin1(v), kSubject);
    QString phrase = kSubject;
    Find_Wrapped_Text(text, phrase);
    if (text.contains(phrase))
        text.replace(phrase, pageName);

    static const std::array<QPair<const char *, const char *>, 6> codes{{
        {"'_4", "_4"}, {"'_2", "_2"}, {"'_y", "_y"}, {"?_4", "_4"}, {"?_2", "_2"}, {"?_y", "_y"},
    }};
    for (const auto &c : codes)
        text.replace(QString::fromLatin1(c.first), QString::fromLatin1(c.second));

    text.replace(QStringLiteral("<TITLE>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("<Title>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    text.replace(QStringLiteral("</Title>"), QStringLiteral("</title>"));

    const QString open = QStringLiteral("<title>");
    const QString close = QStringLiteral("</title>");
    const QString title = siteName + QStringLiteral(" - ") + pageName;
    if (text.contains(open) || text.contains(close)) {
        const QString model = QStringLiteral("<title>MODELLO</title>");
        const QString home = QStringLiteral("<title>index</title>");
        if (text.contains(model) || text.contains(home)) {
            text.replace(model, open + title + close);
            text.replace(home, open + siteName + QStringLiteral(" - Home Page") + close);
        } else {
            // A title tag without its end is left as it is.
            const int at = InStr(text, open);
            const int end = at ? InStr(at, text, close) : 0;
            if (end != 0)
                text = Left(text, at + int(open.size()) - 1) + title + Mid(text, end);
        }
    } else {
        // Without a head tag so spelled the page keeps no title.
        const int head = InStr(text, QStringLiteral("<head>"));
        if (head != 0)
            text = Left(text, head + 5) + open + title + close + Mid(text, head + 6);
    }
    return text;
}

void Set_Page_Title(const QString &pagePath)
{
    const QString text = files::readAllText(pagePath);
    const QString pageName = Page_Name_Of_File(files::fileNameOf(pagePath));
    files::writeText(pagePath, Page_Title_Text(text, pageName, websiteName()));
}

QString Page_Status_Text(QString &nomeFile)
{
    QString panel = nomeFile;
    panel.remove(u'§');
    panel.remove(u'ç');
    const QString htm = QStringLiteral(".htm");
    if (!panel.endsWith(htm)) {
        panel += htm;
        nomeFile += htm;
    }
    static const std::array<QPair<const char *, const char *>, 5> kinds{{
        {"_2_", "  [photo-show]"},
        {"_0_", "  [protected page]"},
        {"_y_", "  [external web page]"},
        {"_x_", "  [popup]"},
        {"_4_", ""},
    }};
    for (const auto &k : kinds) {
        if (Left(panel, 3) == QLatin1String(k.first))
            panel = Mid(panel, 4) + QLatin1String(k.second);
    }
    return panel;
}

void Show_Page_Name_In_Status(QString &nomeFile)
{
    const QString panel = Page_Status_Text(nomeFile);
    if (hasMainForm())
        mainForm().StatusBar1->setPanelText(4, panel);
}

bool Is_Page_Linked(const QString &pageName)
{
    try {
        const QString site = sPercorsoSito;
        const QString menuFile = site + QStringLiteral("media\\img\\menu_items.js");
        const QString menuText = files::fileExists(menuFile) ? files::readAllText(menuFile) : QString();
        const QString siteName = websiteName();
        const QString q = QStringLiteral("\"");
        const QString href = QStringLiteral("href=") + q;
        const QString ownStem = QString(pageName).remove(QStringLiteral(".htm"));
        const QString lowerPage = pageName.toLower();
        const bool popup = lowerPage.startsWith(QStringLiteral("_x_"));

        if (!files::folderExists(site))
            return true;
        for (const QString &name : files::list(site, files::ListKind::PlainFiles)) {
            frmProgress::instance()->ProgressBar1->setValue(6);
            DoEvents();

            if (name.contains(QStringLiteral("Standard_Interface_card.htm"))
                || name.contains(QStringLiteral("vuota")) || name.contains(u'ç') || name.contains(u'§')
                || name.endsWith(QStringLiteral(".class"), Qt::CaseInsensitive))
                continue;
            // The page itself and the further pages of its group.
            if (QString(name).remove(QStringLiteral(".htm")).contains(ownStem))
                continue;

            const QString text = files::readAllText(site + name);
            if (popup) {
                if (text.contains(QStringLiteral("javascript:esempio('") + pageName))
                    return true;
            } else {
                const QString lowerText = text.toLower();
                const QString relative = QStringLiteral("../") + siteName + QStringLiteral("/");
                if (text.contains(href + pageName) || lowerText.contains(href + lowerPage)
                    || text.contains(href + relative + pageName)
                    || lowerText.contains(href + relative + lowerPage))
                    return true;
            }
            if (menuText.contains(pageName))
                return true;
        }
    } catch (...) {
        // A page that cannot be judged counts as linked.
        return true;
    }
    return false;
}

} // namespace veld
