#pragma once

#include "editor/main_form.h"
#include "editor/page_publish.h"
#include "elements/positioned_elements.h"
#include "platform/files/win_files.h"
#include "common/page_title.h"
#include "platform/web_view_test_support.h"
#include "services/access_file.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"
#include "services/search_visitor.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace veld::test {

// Writes a page's twin and its published copy as the save does.
inline void saveExportPage(TempDrive &drive, const QString &site, const QString &siteName, const QString &twin,
                           const QString &body, const QString &title, bool login = false)
{
    QString text = QStringLiteral("<HTML><HEAD><TITLE>") + title + QStringLiteral("</TITLE></HEAD>\r\n") + body
        + QStringLiteral("</HTML>\r\n");
    if (login)
        text = prepareLoginPage(text, site).replace(QStringLiteral("<!--area-->"), loginAreaHtml());
    drive.putText(site + twin, text);
    const Publication published = publishPage(site + twin, text, siteName);
    ASSERT_TRUE(published.published()) << twin.toStdString() << ": " << published.reason.toStdString();
    drive.putText(publishedPathOf(site + twin), published.text);
}

// A website as the editor leaves it with a page of every kind: the home page
// with a login area, an ordinary page, a photo-show page, a protected page with
// its user, a popup and an external page, each linked from another; a picture
// and a sound whose names hold blanks; the editor's own files beside them.
inline void writeEveryKindSite(TempDrive &drive, const QString &site, const QString &siteName)
{
    for (const char *f : {"", "media", "media\\img", "media\\audio", "media\\video"})
        if (!files::folderExists(site + QString::fromLatin1(f)))
            files::makeFolder(site + QString::fromLatin1(f));
    drive.put(site + QStringLiteral("media\\img\\my photo.png"), pngBytes(40, 30));
    drive.put(site + QStringLiteral("media\\img\\wide view.png"), pngBytes(64, 20, Qt::blue));
    drive.put(site + QStringLiteral("media\\audio\\song one.mp3"), QByteArray("ID3"));
    QFile templ(QStringLiteral(VELD_SOURCE_DIR "/data/Vantomar/Vantomar_System/media/JavaScript/Access.js"));
    ASSERT_TRUE(templ.open(QIODevice::ReadOnly));
    QString access = QString::fromLatin1(templ.readAll());
    ASSERT_EQ(access::addAccessRecord(access, QStringLiteral("Annette"), QStringLiteral("Secret1"),
                                      QStringLiteral("MEMBERS")),
              access::Outcome::Done);
    access::writeAccessFile(site + QStringLiteral("media\\img\\Access.js"), access);

    // The site's path as the page writer puts it in the pages ("&#321;" for "Ł").
    const QString inPage = pageTextForm(site);
    const auto picture = [&](const char *id, const char *file, int left) {
        return QStringLiteral("<SPAN style=\"Z-INDEX: 101; LEFT: %1px; POSITION: absolute; TOP: 10px\">"
                              "<IMG id=%2 alt=\"\" src=\"")
                   .arg(left)
                   .arg(QLatin1String(id))
            + inPage + QStringLiteral("media\\img\\") + QLatin1String(file) + QStringLiteral("\" border=0></SPAN>\r\n");
    };
    const auto link = [&](const char *file, const char *text) {
        return QStringLiteral("<A href=\"") + inPage + QLatin1String(file) + QStringLiteral("\">") + QLatin1String(text)
            + QStringLiteral("</A>\r\n");
    };
    saveExportPage(drive, site, siteName, QStringLiteral("çindex.htm"),
                   QStringLiteral("<BODY>\r\n") + picture("ph", "my photo.png", 20) + link("_4_My Page.htm", "My Page")
                       + link("_2_Our Photos.htm", "Photos") + link("_y_Outside.htm", "Outside")
                       + QStringLiteral("<!--area-->\r\n</BODY>"),
                   QStringLiteral("Home"), true);
    saveExportPage(drive, site, siteName, QStringLiteral("§_4_My Page.htm"),
                   QStringLiteral("<BODY>\r\n<P id=words>The _4_ page</P>") + link("index.htm", "Home")
                       + link("_x_Pop.htm", "Pop") + link("_0_MEMBERS.htm", "Members") + picture("wide", "wide view.png", 90)
                       + QStringLiteral("</BODY>"),
                   QStringLiteral("My Page"));
    saveExportPage(drive, site, siteName, QStringLiteral("§_2_Our Photos.htm"),
                   QStringLiteral("<BODY>\r\n") + picture("slide", "my photo.png", 40) + link("index.htm", "Home")
                       + QStringLiteral("</BODY>"),
                   QStringLiteral("Our Photos"));
    saveExportPage(drive, site, siteName, QStringLiteral("§_x_Pop.htm"),
                   QStringLiteral("<BODY><P id=pop>Popup</P></BODY>"), QStringLiteral("Pop"));
    saveExportPage(drive, site, siteName, QStringLiteral("§_0_MEMBERS.htm"),
                   QStringLiteral("<BODY><P id=inside>Members only</P></BODY>"), QStringLiteral("MEMBERS"));
    saveExportPage(drive, site, siteName, QStringLiteral("§_y_Outside.htm"),
                   QStringLiteral("<BODY><P id=outside>Outside</P>") + link("index.htm", "Home")
                       + QStringLiteral("</BODY>"),
                   QStringLiteral("Outside"));
    drive.putText(site + QStringLiteral("_§_1_card.htm"), QStringLiteral("<HTML></HTML>"));
    drive.putText(site + QStringLiteral("vuota.htm"), QStringLiteral("<HTML></HTML>"));
    drive.putText(site + QStringLiteral("Standard_Interface_card.htm"), QStringLiteral("<HTML></HTML>"));
}

// The search engine put on the open page of the every-kind site with the
// program's command, then the words "Nowe drzewa" added and left unsaved.
inline void searchEngineAndAnUnsavedEdit(TempDrive &drive, ScriptedUi &ui, const QString &site)
{
    putSearchEngineFiles(drive);
    // The blank pages with a body, as the system folder gives them.
    for (const char *name : {"vuota.htm", "Standard_Interface_card.htm"})
        drive.putText(site + QString::fromLatin1(name), QStringLiteral("<HTML><BODY></BODY></HTML>"));
    mainForm().txtMotoreRicerca = kTxtMotoreRicerca;
    ui.answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    Paste_At_Body_End(QStringLiteral("<P>Nowe drzewa</P>"));
}

// The top-level pages of every-kind website as an exported copy names them.
inline QStringList everyKindExportedPages()
{
    return {QStringLiteral("MEMBERS.htm"), QStringLiteral("My-Page.htm"), QStringLiteral("Our-Photos.htm"),
            QStringLiteral("Outside.htm"), QStringLiteral("Pop.htm"), QStringLiteral("index.htm")};
}

// Opens every page of an exported folder (host path) from disk in the web
// engine: what does not work for a visitor, one line each (a picture that did
// not load, a link, script or style sheet whose file the folder lacks).
// references counts the pictures and references checked.
inline QStringList brokenReferences(const QString &hostFolder, int &references)
{
    OffscreenBrowser browser;
    QStringList broken;
    const QStringList pages = QDir(hostFolder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString &page : pages) {
        if (!browser.open(hostFolder + u'/' + page)) {
            broken << page + QStringLiteral(": does not open");
            continue;
        }
        const QString shown = browser.view.url().fileName();
        waitFor([&] {
            return runScript(browser.page(), QStringLiteral("Array.from(document.images).every(i => i.complete)"))
                .toBool();
        });
        const QJsonArray images = QJsonDocument::fromJson(
            runScript(browser.page(), QStringLiteral("JSON.stringify(Array.from(document.images).map("
                                                     "i => [i.src, i.naturalWidth]))"))
                .toString()
                .toUtf8()).array();
        for (const auto &image : images) {
            ++references;
            if (image.toArray().at(1).toInt() <= 0)
                broken << shown + QStringLiteral(": picture ") + image.toArray().at(0).toString();
        }
        const QJsonArray targets = QJsonDocument::fromJson(
            runScript(browser.page(),
                      QStringLiteral("JSON.stringify([].concat(Array.from(document.links).map(a => a.href),"
                                     "Array.from(document.scripts).filter(s => s.src).map(s => s.src),"
                                     "Array.from(document.querySelectorAll('link[href]')).map(l => l.href)))"))
                .toString()
                .toUtf8()).array();
        for (const auto &target : targets) {
            const QUrl url(target.toString());
            if (!url.isLocalFile())
                continue;
            ++references;
            if (!QFile::exists(url.toLocalFile()))
                broken << shown + QStringLiteral(": ") + target.toString();
        }
    }
    return broken;
}

} // namespace veld::test
