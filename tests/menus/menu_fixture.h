/*
 * Shared setup for the menu tests. sourceFile reads a file from the source tree, threeButtonMenu
 * builds one fixed settings object, and MenuFixture creates the site's media\img folder and places
 * each menu system file from the source data where menuSystemFile looks for it. Each test
 * therefore starts from the same templates, which it may change or delete on its own drive.
 */
#pragma once

#include "editor/page_fixture.h"
#include "style_pictures.h"

#include "menus/menu_files.h"
#include "platform/files/install_root.h"

#include <QFile>

namespace veld::test {

inline QByteArray sourceFile(const QString &relative)
{
    QFile f(QStringLiteral(VELD_SOURCE_DIR "/") + relative);
    // A missing file fails the current test but still returns, with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// A menu of three buttons: "Home" and "Contacts" lead to their pages, "Shop"
// opens three sub-items.
inline MenuSettings threeButtonMenu()
{
    MenuSettings s;
    // Each colour holds a number, an HTML form and the number as text. The black highlighted text
    // is written "&000000", which the style sheet must still turn into #000000.
    s.normal = {8355711, QStringLiteral("#7F7F7F"), QStringLiteral("8355711")};
    s.highlighted = {16711680, QStringLiteral("#0000FF"), QStringLiteral("16711680")};
    s.textColour = {16777215, QStringLiteral("#FFFFFF"), QStringLiteral("16777215")};
    s.textHighlighted = {0, QStringLiteral("&000000"), QStringLiteral("0")};
    s.dividers = {12632256, QStringLiteral("#C0C0C0"), QStringLiteral("12632256")};
    s.dividers1 = {0, QString(), QStringLiteral("0")};
    s.dividers1Transparent = true;
    s.buttons[0] = {QStringLiteral("Home"), QStringLiteral("index.htm"), {}};
    s.buttons[1] = {QStringLiteral("Shop"), QString(),
                    {{QStringLiteral("Books"), QStringLiteral("_4_Books.htm")},
                     {QStringLiteral("Music players"), QStringLiteral("_4_Music.htm")},
                     {QStringLiteral("Łódź maps"), QStringLiteral("_4_Łódź.htm")}}};
    s.buttons[2] = {QStringLiteral("Contacts"), QStringLiteral("_4_Contacts.htm"), {}};
    s.height = QStringLiteral("24");
    s.fontName = QStringLiteral("Arial");
    s.fontSize = QStringLiteral("12");
    s.fontStyle = QStringLiteral("Bold");
    // Picture paths are built on Install_Root, so they follow the test installation.
    s.picLocal1 = Install_Root + QStringLiteral("Shop\\media\\img\\button.gif");
    s.picLocal2 = Install_Root + QStringLiteral("Shop\\media\\img\\button-on.gif");
    return s;
}

// A website ("Shop") whose installation holds the system folder's menu files.
class MenuFixture : public PageFixture {
protected:
    // img ends with a backslash, so file names are appended directly.
    const QString img = site + QStringLiteral("media\\img\\");

    explicit MenuFixture(const QString &siteName = QStringLiteral("Shop")) : PageFixture(siteName)
    {
        files::makeFolder(site + QStringLiteral("media"));
        files::makeFolder(img);
        // A test that deletes one of these copies, as the rollback test does with spacer.gif,
        // affects only its own drive.
        for (const QString &name : menuSystemFiles())
            drive.put(menuSystemFile(name),
                      sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/img/") + name));
    }
};

} // namespace veld::test
