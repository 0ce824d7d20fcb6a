#pragma once

#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/web_view_test_support.h"
#include "services/search_engine.h"
#include "support/temp_drive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace veld::test {

// The search script and its pictures in the system folder, as installed.
inline void putSearchEngineFiles(TempDrive &drive)
{
    for (const QString &folder : {Vantomar_System.chopped(1), Vantomar_System + QStringLiteral("media"),
                                  Vantomar_System + QStringLiteral("media\\JavaScript")})
        if (!files::folderExists(folder))
            files::makeFolder(folder);
    for (const QString &name : kSearchEngineFiles) {
        QFile f(QStringLiteral(VELD_SOURCE_DIR "/data/Vantomar/Vantomar_System/media/JavaScript/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name, f.readAll());
    }
}

// The visitor types the word into the search box of the page shown and
// presses GO; the pages listed, sorted. Each listed description holds the word.
inline QStringList visitorFinds(QWebEngineView &view, const QString &typed)
{
    QWebEnginePage *p = view.page();
    const auto run = [p](const QString &script) { return runScript(p, script, QWebEngineScript::MainWorld); };
    const QRect box = elementRect(p, QStringLiteral("input[name=ricerca]"));
    const QRect go = elementRect(p, QStringLiteral("input[type=button]"));
    EXPECT_FALSE(box.isEmpty());
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, box.center());
    run(QStringLiteral("document.getElementsByName('ricerca')[0].value='';"));
    // The test's key presses are ASCII only; other letters go in as a paste would.
    bool ascii = true;
    for (QChar ch : typed)
        ascii = ascii && ch.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(view.focusProxy(), typed);
    else
        run(QStringLiteral("document.getElementsByName('ricerca')[0].value=%1;").arg(QString::fromUtf8(QJsonDocument(QJsonArray{typed}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
    EXPECT_TRUE(waitFor([&] { return run(QStringLiteral("document.getElementsByName('ricerca')[0].value")).toString() == typed; }));
    // The list of the search before goes, so only this search's list is read.
    run(QStringLiteral("var old=document.getElementById('RisultatiRicerca'); if(old) old.remove();"));
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, go.center());
    EXPECT_TRUE(waitFor([&] { return run(QStringLiteral("!!document.getElementById('RisultatiRicerca')")).toBool(); }));
    const QVariantList rows = run(QStringLiteral(
        "Array.from(document.querySelectorAll('.RisultatoRicerca')).map(function(r){"
        "return [r.querySelector('a').getAttribute('href'), r.querySelector('.DescrizioneRicerca').textContent];})")).toList();
    QStringList found;
    for (const QVariant &row : rows) {
        const QVariantList r = row.toList();
        found << r[0].toString();
        EXPECT_TRUE(r[1].toString().contains(typed.toLower())) << r[1].toString().toStdString();
    }
    found.sort();
    return found;
}

} // namespace veld::test
