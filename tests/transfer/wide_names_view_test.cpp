// A website named "Wrocław Garden" whose pages, page group, protected page,
// user and menu captions are named with letters outside Windows-1252, made
// through the editor's commands; then every menu item and toolbar button is
// clicked by a user who answers Yes to every question. No letter may have
// become "?" in any file of the site, and each copy made by the File menu's
// commands (published to a loopback FTP server, the release folder, the CD
// image) must work for a visitor.
#include "menus/menu_builder_fixture.h"
#include "menus/menu_view_support.h"

#include "common/page_title.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "exported_copy_support.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/page_groups.h"
#include "services/frm_accesso.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"
#include "platform/files/drive_map.h"
#include "platform/ftp_test_support.h"
#include "transfer/export_commands.h"
#include "transfer/frm_player.h"
#include "transfer/frm_pubblica_vantomar_domain.h"
#include "transfer/web_space_account.h"
#include "websites/command_walk.h"
#include "websites/template_site_walk.h"

#include <QApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWebEngineView>

#include <memory>

using namespace veld;
using test::waitFor;

namespace {

const QString kName = QStringLiteral("Wrocław Garden");
const QString kWord = QStringLiteral("Żółw");
const QString kUser = QStringLiteral("łucja123");
const QString kPassword = QStringLiteral("hasło123");
// The names given to the pages the sweep makes, one for each.
const QStringList kNewPages{QStringLiteral("Ćma nocna"), QStringLiteral("Źrebię"), QStringLiteral("Świerszcz"),
                            QStringLiteral("Żuraw"), QStringLiteral("Łabędź")};
const QString kNewUser = QStringLiteral("żaba77");

// The names each with the letters outside the code page as "?": what a lossy write leaves.
QStringList lostForms()
{
    QStringList forms;
    for (const QString &name : QStringList{kName, kWord, kUser, kPassword, kNewUser, QStringLiteral("Jeżyk"),
                                           QStringLiteral("CZŁONKOWIE"), QStringLiteral("Łódź")} + kNewPages) {
        QString lost = name;
        for (QChar &c : lost)
            if (files::encodeAnsi(QString(c)) == "?")
                c = u'?';
        forms << lost;
    }
    return forms;
}

class WideNamesSiteTest : public test::MenuBuilderFixture {
protected:
    WideNamesSiteTest() : MenuBuilderFixture(kName)
    {
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        const QStringList scripts = QStringList(kSearchEngineFiles) << QStringLiteral("Access.js");
        for (const QString &name : scripts)
            drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name,
                      test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/JavaScript/") + name));
        for (const char *arrow : {"f_dex.gif", "f_dex_on.gif", "f_sin.gif", "f_sin_on.gif"})
            drive.put(img + QLatin1String(arrow),
                      test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/img/") + QLatin1String(arrow)));
        form.txtAreaAccesso = kTxtAreaAccesso;
        form.txtMotoreRicerca = kTxtMotoreRicerca;
        const QString body = QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<P>%1</P>\r\n</BODY></HTML>\r\n");
        // The word the visitor searches for, in a text field as the page writer stores it.
        const QString text = QStringLiteral("<FONT face=Arial>") + pageTextForm(kWord + QStringLiteral(" garden")) + QStringLiteral("</FONT>");
        page(site + QStringLiteral("§_4_Łódź.htm"), body.arg(text));
        page(site + QStringLiteral("_4_Łódź.htm"), body.arg(text));
        page(site + QStringLiteral("§_4_Jeżyk.htm"), body.arg(QStringLiteral("Group")));
        page(site + QStringLiteral("_4_Jeżyk.htm"), body.arg(QStringLiteral("Group")));
        page(site + QStringLiteral("_§_4_Plain_card.htm"), body.arg(QStringLiteral("Subject")));
        // The model of pop-up pages.
        drive.put(site + QStringLiteral("_§_1_card.htm"),
                  test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/_§_1_card.htm")));
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            if (chooser->Elenco->count() > 0)
                chooser->Elenco->setCurrentRow(0);
            else
                chooser->optPaginaVuota_Click();
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
    }
    void SetUp() override { test::prepareWebEngine(); }

    void buildSite()
    {
        // The cascade menu, with a caption and a page named outside the code page.
        createDesignedMenu();
        ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();

        // The search form on the home page.
        open(site + QStringLiteral("çindex.htm"));
        ui->answer(mb::Yes);
        mnu_motore_ricerca_Click();
        ASSERT_TRUE(files::fileExists(img + QStringLiteral("SearchEngine.js")));

        // A protected page and its user, the login area on "Products".
        open(products);
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            dialog->Text1->setText(QStringLiteral("Członkowie"));
            dialog->OKButton_Click();
            return int(bConferma ? QDialog::Accepted : QDialog::Rejected);
        });
        ui->onModal(QStringLiteral("frmAccesso"), [](QDialog *d) {
            auto *dialog = static_cast<frmAccesso *>(d);
            dialog->txtUser->setText(kUser);
            dialog->txtPw->setText(kPassword);
            dialog->txtConfermaPw->setText(kPassword);
            dialog->OKButton_Click();
            return dialog->result();
        });
        mnu_nuova_area_riservata_Click();
        ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();
        ASSERT_TRUE(Salvataggio_Doc_Cor());

        // A page group of three pages.
        open(site + QStringLiteral("§_4_Jeżyk.htm"));
        for (int n = 2; n <= 3; ++n) {
            Add_Group_Page(true);
            QCoreApplication::processEvents();
            ASSERT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_4_Jeżyk_page %1_.htm").arg(n))
                << ui->boxTexts().join(u'|').toStdString();
            ASSERT_TRUE(Salvataggio_Doc_Cor());
        }
        open(products);
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        for (const QString &file : {QStringLiteral("_0_CZŁONKOWIE.htm"), QStringLiteral("_4_Jeżyk_page 3_.htm")})
            ASSERT_TRUE(files::fileExists(site + file)) << file.toStdString();
    }

    // Every menu item and toolbar button, the user answering Yes to every
    // question. Deleting the website and leaving the program are left out:
    // after them there is nothing left to sweep.
    void walkEveryCommand()
    {
        ui->setAgree(true);
        for (const char *window : {"frmMenuOrizzont", "frm_collegamento", "frmVoceMenu", "frmExternalLink"})
            ui->onModal(QLatin1String(window), [](QDialog *) {
                bConferma = false;
                return int(QDialog::Rejected);
            });
        // What asks for a name is given one outside the code page.
        auto named = std::make_shared<int>(0);
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [named](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            dialog->Text1->setText(kNewPages.value((*named)++ % kNewPages.size()));
            dialog->OKButton_Click();
            return int(bConferma ? QDialog::Accepted : QDialog::Rejected);
        });
        ui->onModal(QStringLiteral("frmAccesso"), [](QDialog *d) {
            auto *dialog = static_cast<frmAccesso *>(d);
            dialog->txtUser->setText(kNewUser);
            dialog->txtPw->setText(kPassword);
            dialog->txtConfermaPw->setText(kPassword);
            dialog->OKButton_Click();
            return dialog->result();
        });
        int clicked = 0;
        for (const test::Clickable &c : test::clickables(form)) {
            if (c.action == form.Erase_Proj || c.action == form.FileExit)
                continue;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != &form && w->isVisible() && !qobject_cast<QWebEngineView *>(w))
                    w->close();
            sPercorsoSito = site;
            form.Titolo->setText(siteName);
            open(products);
            test::settleEvents(20);
            try {
                clicked += test::clickAsUser(form, c) ? 1 : 0;
            } catch (const std::exception &e) {
                ADD_FAILURE() << c.label.toStdString() << " let a failure escape: " << e.what();
            }
        }
        EXPECT_GT(clicked, 0);
        ui->setAgree(false);
    }

    // File > Publish on the Internet > Your Web Host, to the server: the
    // folder the server holds the website in (Windows form), "" on failure.
    QString publishTo(test::FtpTestServer &server)
    {
        QDir(server.root()).mkpath(QStringLiteral("public_html"));
        WebSpaceAccount account;
        account.host = server.host();
        account.port = server.port();
        account.user = server.user();
        account.password = server.password();
        account.plain = true;
        EXPECT_EQ(saveWebSpaceAccount(account), QString());
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            w->Collegati_Click();
            EXPECT_TRUE(waitFor([&] { return !w->stack.Is_Busy(); }) && w->stack.isConnected())
                << w->stack.shownInfo().toStdString();
            w->cmdSel_Click();
            EXPECT_TRUE(waitFor([&] { return w->result() == QDialog::Accepted; }, 30000))
                << w->stack.shownInfo().toStdString();
            return w->result();
        });
        const qsizetype boxes = ui->boxTexts().size();
        sPercorsoSito = site;
        form.Titolo->setText(siteName);
        open(products);
        mnu_your_domain_Click();
        const QStringList said = ui->boxTexts().mid(boxes);
        EXPECT_EQ(said, QStringList{QStringLiteral("Your Website has been published.")});
        if (said != QStringList{QStringLiteral("Your Website has been published.")})
            return QString();
        return files::withBackslash(drives::toWindowsPath(server.root() + QStringLiteral("/public_html")));
    }

    // File > Create folder for FTP release; its folder, "" on failure.
    QString releaseFolder()
    {
        const qsizetype boxes = ui->boxTexts().size();
        mnu_rilascio_ftp_Click();
        const QString folder = releaseFolderPath(kName) + u'\\';
        EXPECT_TRUE(ui->boxTexts().mid(boxes).value(0).startsWith(QStringLiteral("The folder for FTP release is ready in '")))
            << ui->boxTexts().mid(boxes).join(u'|').toStdString();
        return files::folderExists(folder) ? folder : QString();
    }

    // File > Create Multimedia (for CD-ROM), with the player kit of the medium in
    // the tools folder; the website's folder in the image, "" on failure.
    QString cdImage()
    {
        const QString medium = QStringLiteral(VELD_MEDIUM_DIR "/Vantomar_Tools");
        for (QDirIterator it(medium, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            drive.put(Vantomar_Tools + file.mid(medium.size() + 1).replace(u'/', u'\\'), [&] {
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }());
        }
        const qsizetype boxes = ui->boxTexts().size();
        copiaprog_Click();
        EXPECT_TRUE(ui->boxTexts().mid(boxes).value(0).startsWith(QStringLiteral("Creation successfully completed in '")))
            << ui->boxTexts().mid(boxes).join(u'|').toStdString();
        const QString folder = multimediaImagePath(kName) + u'\\' + kName + u'\\';
        return files::folderExists(folder) ? folder : QString();
    }

    // Files of the folder (recursively) that hold a name whose letters became "?".
    QStringList filesWithLostLetters(const QString &folder) const
    {
        QStringList found;
        const QStringList lost = lostForms();
        QDirIterator it(drive.host(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QString text = QString::fromLatin1(f.readAll());
            for (const QString &form : lost)
                if (text.contains(form))
                    found << path + QStringLiteral(": ") + form;
        }
        return found;
    }
};

// Opens a page of the copy; false when it did not load.
bool openIn(test::CopyVisitor &visitor, const QString &hostFile)
{
    return visitor.open(hostFile) && waitFor([&] { return visitor.js(QStringLiteral("document.readyState")).toString() == QStringLiteral("complete"); });
}

QString jsText(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace

TEST_F(WideNamesSiteTest, EveryCommandKeepsTheLettersAndTheExportedCopiesWork)
{
    buildSite();
    if (HasFatalFailure())
        return;
    walkEveryCommand();
    // The page the sweep made, saved as its maker would.
    open(site + QStringLiteral("§_4_") + kNewPages.first() + QStringLiteral(".htm"));
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    // Browse mode builds the search index anew, as before a publication.
    open(products);
    pBrowse_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(filesWithLostLetters(site), QStringList());
    QFile settings(drive.root() + QStringLiteral("/registry.ini"));
    settings.open(QIODevice::ReadOnly);
    const QString settingsText = QString::fromUtf8(settings.readAll());
    for (const QString &lost : lostForms())
        EXPECT_FALSE(settingsText.contains(lost)) << lost.toStdString();

    test::FtpTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QStringList copies{publishTo(server), releaseFolder(), cdImage()};
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(filesWithLostLetters(copy), QStringList());
        // The page the sweep made is in the copy under its own name.
        EXPECT_TRUE(files::list(copy, QStringLiteral("*.htm")).contains(QStringLiteral("Ćma-nocna.htm")))
            << files::list(copy, QStringLiteral("*.htm")).join(u'|').toStdString();
        // Every address of every page resolves inside the copy.
        EXPECT_EQ(test::Broken_Site_References(copy, true, copy), QStringList());
        EXPECT_GT(test::Site_Reference_Count(copy, true), 0);

        test::CopyVisitor visitor(drive.host(copy));
        // Pictures load on every page.
        for (const QString &page : files::list(copy, QStringLiteral("*.htm"))) {
            SCOPED_TRACE(page.toStdString());
            ASSERT_TRUE(openIn(visitor, drive.host(copy + page)));
            EXPECT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("Array.from(document.images).every(i => i.complete)")).toBool(); }));
            EXPECT_EQ(visitor.js(QStringLiteral("Array.from(document.images).filter(i => !i.naturalWidth).map(i => i.getAttribute('src'))"))
                          .toStringList(),
                      QStringList());
        }

        // The login opens the protected page.
        ASSERT_TRUE(openIn(visitor, drive.host(copy + QStringLiteral("Products.htm"))));
        ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("typeof ClickArea")).toString() == QStringLiteral("function"); }));
        visitor.navigations.clear();
        visitor.js(QStringLiteral("document.forms.form2.user.value=%1; document.forms.form2.pw.value=%2;"
                                  "document.querySelector('input[value=GO]').click();")
                       .arg(jsText(kUser), jsText(kPassword)));
        EXPECT_TRUE(waitFor([&] { return visitor.view.url().fileName() == QStringLiteral("CZŁONKOWIE.htm"); }))
            << visitor.view.url().toString().toStdString() << visitor.alerts.join(u'|').toStdString();

        // The search finds the word written with such letters.
        ASSERT_TRUE(openIn(visitor, drive.host(copy + QStringLiteral("index.htm"))));
        visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value=%1;"
                                  "document.querySelector('input[type=button]').click();")
                       .arg(jsText(kWord)));
        ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("!!document.getElementById('RisultatiRicerca')")).toBool(); }))
            << [&] { const QString t = files::readAllText(copy + QStringLiteral("media\\img\\SearchEngine.js")); return t.mid(t.indexOf(QStringLiteral("da qui")), 900); }().toStdString();
        EXPECT_EQ(visitor.js(QStringLiteral("Array.from(document.querySelectorAll('.RisultatoRicerca a')).map(a => a.getAttribute('href'))"))
                      .toStringList(),
                  QStringList{QStringLiteral("Łódź.htm")})
            << [&] { const QString t = files::readAllText(copy + QStringLiteral("media\\img\\SearchEngine.js")); return t.mid(t.indexOf(QStringLiteral("da qui")), 900); }().toStdString();

        // The menu reaches the page named with such letters.
        ASSERT_TRUE(openIn(visitor, drive.host(copy + QStringLiteral("Products.htm"))));
        const QPoint at = test::cascadeItemPoint(visitor.view.focusProxy(), visitor.page(), QStringLiteral("Info"),
                                                 QStringLiteral("Łódź office"));
        ASSERT_GE(at.x(), 0);
        visitor.navigations.clear();
        QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
        EXPECT_EQ(QDir::cleanPath(visitor.navigations.last().toLocalFile()),
                  QDir::cleanPath(drive.host(copy) + QStringLiteral("/Łódź.htm")));

        // The group's arrows lead along its pages.
        ASSERT_TRUE(openIn(visitor, drive.host(copy + QStringLiteral("Jeżyk.htm"))));
        visitor.navigations.clear();
        visitor.js(QStringLiteral("document.getElementById('f_dex').click()"));
        ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
        EXPECT_EQ(visitor.navigations.last().fileName(), QStringLiteral("Jeżyk_page-2_.htm"));
    }
}
