/*
 * Drives the editor's cascade-menu commands through the builder fixture. The menu offers either
 * creation or management, depending on which menu files are in the image folder and whether the
 * page holds the placeholder. Each item opens the builder dialog in its own mode. A declined
 * "whole Website" question leaves the drive as it was, and inserting the existing menu twice
 * leaves a single placeholder.
 */
#include "menu_builder_fixture.h"

#include "elements/positioned_elements.h"

#include <QAction>
#include <QMenu>

using namespace veld;

namespace {

class MenuCommandsTest : public test::MenuBuilderFixture {};

} // namespace

// Only both menu files, or the placeholder on the page, turn management on; the style sheet alone
// leaves creation offered.
TEST_F(MenuCommandsTest, CascadeMenuOffersCreateOrManagement)
{
    const struct {
        const char *what;
        bool css, items, placeholder;
        bool manage;
    } cases[] = {
        {"no menu", false, false, false, false},
        {"only the style sheet (the vertical menu's)", true, false, false, false},
        {"both menu files", true, true, false, true},
        {"the placeholder on the page", false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes whatever the previous case left, so each case sees only its own files; the
        // existence check guards the delete.
        for (const char *name : {"vant.css", "menu_items.js"})
            if (files::fileExists(img + QLatin1String(name)))
                files::deleteFile(img + QLatin1String(name));
        if (c.css)
            drive.putText(img + QStringLiteral("vant.css"), QStringLiteral(".a{}"));
        if (c.items)
            drive.putText(img + QStringLiteral("menu_items.js"), QStringLiteral("//"));
        open(products);
        if (c.placeholder)
            Paste_At_Body_End(QStringLiteral("<IMG src=\"") + img + QStringLiteral("cascade-menu.jpg\" name=mn1>"));
        // The enabled states are checked after aboutToShow is emitted, as when the user opens the
        // menu.
        emit form.mnu_mnu->aboutToShow();
        EXPECT_EQ(form.mnu_management_menu->isEnabled(), c.manage);
        EXPECT_EQ(form.mnu_crea_menu->isEnabled(), !c.manage);
    }
    // The builder opens in the mode of the item.
    QList<bool> modes;
    // Records each builder dialog's mode flag and rejects the dialog, so nothing is built; the
    // triggers below must run create first, then manage.
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [&](QDialog *d) {
        modes << static_cast<frmMenuOrizzont *>(d)->bManag;
        return int(QDialog::Rejected);
    });
    // The last case had the placeholder, so create is disabled; it is enabled by hand, because a
    // disabled action does not trigger.
    form.mnu_crea_menu->setEnabled(true);
    form.mnu_crea_menu->trigger();
    form.mnu_management_menu->trigger();
    EXPECT_EQ(modes, (QList<bool>{false, true}));
}

TEST_F(MenuCommandsTest, MoveAnsweredNoChangesNothingAndExistingMenuGoesOnceOnAPage)
{
    const auto before = snapshot();
    // Both No and Cancel must leave the whole snapshot unchanged; the question text is checked to
    // prove it was asked.
    for (const int answer : {mb::No, mb::Cancel}) {
        ui->answer(answer);
        mnu_marchio_switch2_Click();
        EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Would you like to reproduce the Menu in the whole Website?"));
        EXPECT_TRUE(snapshot() == before);
    }
    // The second insertion must not add a placeholder, and the one placed lands at LEFT: 10px.
    mnu_menu_existing_Click();
    mnu_menu_existing_Click();
    const QString html = form.DHTMLEdit1->DocumentHTML();
    EXPECT_EQ(html.count(QStringLiteral("cascade-menu.jpg")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("LEFT: 10px"))) << html.toStdString();
}
