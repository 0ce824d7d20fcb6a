/*
 * Checks password-protected pages from entry to login. It covers the frmAccesso dialog and its
 * refusal rules, the login area with its Access.js script block, the frmManArea management window,
 * and the login in a real web engine on the website, its staging copy and exported copies.
 * ProtectedPagesTest puts Access.js into the system folder and drives the creation chain
 * (Frm_Selezione_Iniziale, Frm_Nuova_Scheda, frmAccesso) through modal handlers registered before
 * the menu command runs. Visitor loads a published page and waits for the login script's ClickArea
 * function. It then fills form2, presses GO and judges the result by the URL it ends on. Several
 * cases use names and codes outside Windows-1252 or outside the login's code tables.
 */
#include "elements/elements_fixture.h"
#include "menus/menu_fixture.h"
#include "search_visitor.h"

#include "common/access_codes.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "menus/menu_view_support.h"
#include "platform/views/browser_view.h"
#include "platform/website_probe.h"
#include "platform/web_view_test_support.h"
#include "services/access_file.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_selezione_iniziale.h"
#include "services/frm_accesso.h"
#include "services/frm_man_area.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"
#include "transfer/frm_player.h"
#include "transfer/exported_copy_support.h"
#include "transfer/staging_copy.h"

#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
// The page's own world, where the site's scripts live.
QVariant pageScript(QWebEnginePage *page, const QString &script)
{
    // Scripts in the main world see the globals the site's scripts define, such as ClickArea,
    // crypt and decrypt; an isolated world would not.
    return test::runScript(page, script, QWebEngineScript::MainWorld);
}
using test::VisitorPage;
using test::waitFor;

namespace {

// Fixture with the login pieces in place; access is the Access.js path in the site's media\img
// folder, where records are read back from.
class ProtectedPagesTest : public test::ElementsFixture {
protected:
    const QString access = site + QStringLiteral("media\\img\\Access.js");

    explicit ProtectedPagesTest(const QString &siteName = QStringLiteral("Shop")) : ElementsFixture(siteName)
    {
        // The folder is made first so that Access.js can be put into it.
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\Access.js"),
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/Access.js")));
        form.txtAreaAccesso = kTxtAreaAccesso;
        // A page whose paragraph with id inside reads "Members only"; staysOnProtectedPage and the
        // browse test look for that element on the protected page they reach.
        page(site + QStringLiteral("_§_1_card.htm"),
             QStringLiteral("<HTML><HEAD><TITLE>Subject</TITLE></HEAD><BODY><P id=inside>Members only</P></BODY></HTML>"));
    }
    ~ProtectedPagesTest() override
    {
        // A chooser still loaded is unloaded so that the next test does not find it open.
        if (Frm_Selezione_Iniziale::isLoaded())
            Frm_Selezione_Iniziale::unloadNow();
    }

    // Create new Protected Page through its dialogs, from the open page.
    bool newProtectedPage(const QString &name, const QString &user, const QString &pw,
                          const QString &confirm = QString())
    {
        // The chooser takes the blank page and confirms.
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            chooser->optPaginaVuota_Click();
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
        // The new page gets the given name, and the handler's result follows bConferma, which OK
        // sets.
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [name](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            dialog->Text1->setText(name);
            dialog->OKButton_Click();
            return int(bConferma ? QDialog::Accepted : QDialog::Rejected);
        });
        // The frame title must name the link as the upper-cased name plus ".htm". The confirmation
        // defaults to the password.
        ui->onModal(QStringLiteral("frmAccesso"), [=](QDialog *d) {
            auto *dialog = static_cast<frmAccesso *>(d);
            EXPECT_EQ(dialog->Frame1->title(),
                      QStringLiteral("Link to ") + name.toUpper() + QStringLiteral(".htm Password-Protected page"));
            dialog->txtUser->setText(user);
            dialog->txtPw->setText(pw);
            dialog->txtConfermaPw->setText(confirm.isEmpty() ? pw : confirm);
            dialog->OKButton_Click();
            // When OK refused the entry, bConferma is false and Cancel closes the dialog so that
            // the modal call returns.
            if (!bConferma)
                dialog->CancelButton_Click();
            return dialog->result();
        });
        // Runs the whole chain of three dialogs; the result is bConferma as the last dialog left
        // it.
        mnu_nuova_area_riservata_Click();
        return bConferma;
    }

    // A protected page made through the dialogs and saved; "Products" open again.
    ::testing::AssertionResult savedProtectedPage(const QString &name, const QString &user, const QString &pw)
    {
        // A failure carries the texts of all boxes shown, so a refusal shows its reason.
        if (!newProtectedPage(name, user, pw))
            return ::testing::AssertionFailure() << ui->boxTexts().join(u'|').toStdString();
        if (!Salvataggio_Doc_Cor())
            return ::testing::AssertionFailure() << "the page was not saved";
        // Creation leaves the new protected page open in the editor, so Products is opened again
        // for the next step.
        open(products);
        return ::testing::AssertionSuccess();
    }

};


} // namespace

// The six-character minimum of the user id, like the password's, is told in
// the dialog while the user types, not only after OK; what was typed is judged
// by that rule and kept for the user to finish.
TEST(ProtectedAreaDialog, TheMinimumOfTheUserIdIsToldBeforeOK)
{
    // The scripted UI records message boxes instead of showing them.
    test::ScopedScriptedUi ui;
    frmAccesso dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Five letters, one below the minimum.
    QTest::keyClicks(dialog.txtUser, QStringLiteral("abcde"));
    ASSERT_EQ(dialog.txtUser->text(), QStringLiteral("abcde"));
    // Collects the visible label texts: one must state the six-character UserID rule before OK is
    // pressed, and no box has been shown yet.
    QStringList shown;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisible())
            shown << label->text();
    const QRegularExpression rule(QStringLiteral("UserID[^\\n]*6 characters"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(shown.join(u'\n').contains(rule)) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ui->boxTexts().isEmpty());

    // Five letters are one short: OK says so and keeps them, with the keyboard
    // in the box; the sixth letter makes an id the dialog goes past.
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    // OK refuses with a box, keeps the dialog open with the five letters and puts focus back in
    // the user field.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Minimum UserID length is 6 characters")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtUser->text(), QStringLiteral("abcde"));
    EXPECT_EQ(dialog.focusWidget(), dialog.txtUser);
    QTest::keyClick(dialog.txtUser, Qt::Key_End);
    QTest::keyClicks(dialog.txtUser, QStringLiteral("f"));
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    // With six letters the user id passes, and the next refusal, the second box, is about the
    // still empty password.
    EXPECT_EQ(ui->boxTexts().value(1), QStringLiteral("Minimum Password length is 6 characters"));
    EXPECT_EQ(dialog.txtUser->text(), QStringLiteral("abcdef"));
}

TEST_F(ProtectedPagesTest, InsertLoginAreaPutsTheScriptAndOneArea)
{
    // The one question is answered Yes.
    ui->answers({mb::Yes});
    mnu_login_Click();
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Would you like to insert a Login Area?")});
    const QString twin = text(products);
    // One login area mark and one reference to the script in the saved page, and Access.js is
    // copied into the site.
    EXPECT_EQ(twin.count(kLoginAreaMark), 1);
    EXPECT_EQ(twin.count(QStringLiteral("media\\img\\Access.js")), 1);
    EXPECT_TRUE(files::fileExists(access));
    // The area stands in the editor's page with z-index 3201.
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 3201")));

    // A second time: the page keeps one script block and one area.
    ui->answers({mb::Yes});
    mnu_login_Click();
    EXPECT_EQ(text(products).count(kLoginAreaMark), 1);
    EXPECT_EQ(text(products).count(QStringLiteral("Access.js")), 1);
}

TEST_F(ProtectedPagesTest, InsertLoginAreaChangesNothingWhenRefusedOrOnAProtectedPage)
{
    // A protected page file, "§_0_" in front of its name, on which no login may go.
    page(site + QStringLiteral("§_0_CLUB.htm"), QStringLiteral("<HTML><HEAD><TITLE>Club</TITLE></HEAD><BODY></BODY></HTML>"));
    struct Case {
        const char *name;
        QString page;
        int answer;
        QString lastBox;
    };
    // Answering No leaves the question as the last box. The protected page gets
    // kNoLoginInProtectedPage as its last box despite the Yes. In both cases the snapshot shows no
    // change.
    const Case cases[] = {
        {"answered No", products, mb::No, QStringLiteral("Would you like to insert a Login Area?")},
        {"protected page", site + QStringLiteral("§_0_CLUB.htm"), mb::Yes, kNoLoginInProtectedPage},
    };
    for (const Case &c : cases) {
        open(c.page);
        const auto before = snapshot();
        ui->answers({c.answer});
        mnu_login_Click();
        EXPECT_EQ(ui->boxTexts().last(), c.lastBox) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(ProtectedPagesTest, PreparingAPageAddsTheScriptBlockOnce)
{
    // prepareLoginPage lowers the case of the closing title tag and puts the script block after
    // it. It does so only when the page has neither a ClickArea() onclick nor a script referring
    // to media\img\Access.js. Example: "<HEAD><TITLE>A</TITLE></HEAD>" becomes
    // "<HEAD><TITLE>A</title>" + block + "</HEAD>", while the other two cases get only the
    // lower-cased tag.
    const QString block = loginScriptBlock(site);
    struct Case {
        const char *name;
        QString page, expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("<HEAD><TITLE>A</TITLE></HEAD>"),
         QStringLiteral("<HEAD><TITLE>A</title>") + block + QStringLiteral("</HEAD>")},
        {"has a login area", QStringLiteral("<Title>A</Title><INPUT onclick=ClickArea()>"),
         QStringLiteral("<Title>A</title><INPUT onclick=ClickArea()>")},
        {"refers to the script", QStringLiteral("<TITLE>A</TITLE><SCRIPT src=\"x\\media\\img\\Access.js\">"),
         QStringLiteral("<TITLE>A</title><SCRIPT src=\"x\\media\\img\\Access.js\">")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prepareLoginPage(c.page, site), c.expected) << c.name;
}

// The published page in the real engine, with the visitor's attempts to log in.
class Visitor {
public:
    // Builds the view around a VisitorPage on the view's own profile and remembers the page file
    // to start each visit from.
    explicit Visitor(const QString &hostFile)
    {
        page = new VisitorPage(&profile, &view);
        view.setPage(page);
        view.resize(1000, 800);
        view.show();
        start = QUrl::fromLocalFile(hostFile);
    }

    // Loads the start page anew; true only when loading succeeded and the login script has defined
    // ClickArea.
    bool open()
    {
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(start);
        return waitFor([&] { return !loaded.isEmpty(); }) && loaded.first().first().toBool()
            && waitFor([&] { return pageScript(page, QStringLiteral("typeof ClickArea")).toString() == QStringLiteral("function"); });
    }

    // Types the user id and password and presses GO: true when the protected
    // page opened, false when the login refused them.
    bool logIn(const QString &user, const QString &pw, const QString &expectedPage)
    {
        // Every attempt begins from a fresh load, so nothing typed earlier remains.
        if (!open())
            return false;
        const int alertsBefore = int(page->alerts.size());
        pageScript(page, QStringLiteral("document.forms.form2.user.value='%1';"
                                       "document.forms.form2.pw.value='%2';"
                                       "document.querySelector('input[value=GO]').click();")
                            .arg(user, pw));
        // Waits for either a move to another page or a new alert. When neither comes, the URL
        // check below gives false.
        waitFor([&] { return view.url() != start || page->alerts.size() > alertsBefore; });
        // Only the file name is compared, so a site page and an exported copy can both be checked
        // by name.
        return view.url().fileName() == expectedPage;
    }

    // After a login: the protected page accepted the codes it was opened with
    // and shows itself.
    bool staysOnProtectedPage(const QString &protectedPage)
    {
        // The half second gives a protected page that refuses its codes time to send the visitor
        // away before the URL is read.
        QTest::qWait(500);
        return view.url().fileName() == protectedPage && waitFor([&] {
            return pageScript(page, QStringLiteral("document.getElementById('inside') ? "
                                                   "document.getElementById('inside').textContent : ''"))
                       .toString() == QStringLiteral("Members only");
        });
    }

    // Declared before view, so the profile is destroyed after the view and its page, as
    // QtWebEngine needs of pages that use a profile.
    QWebEngineProfile profile;
    QWebEngineView view;
    VisitorPage *page;
    QUrl start;
};

TEST_F(ProtectedPagesTest, ManagementChangesAPasswordAndDeletesAUserAndTheLoginFollows)
{
    test::prepareWebEngine();
    // Two protected pages, each saved, with Products reopened after each.
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Members"), QStringLiteral("annette"), QStringLiteral("secret1")));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    open(products);
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Club"), QStringLiteral("bernard"), QStringLiteral("other99")));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    open(products);

    ui->onModal(QStringLiteral("frmManArea"), [this](QDialog *d) {
        auto *w = static_cast<frmManArea *>(d);
        // Two records, with passwords masked in the grid.
        EXPECT_EQ(w->recordRows(), 2);
        EXPECT_EQ(w->GridAccesso->item(0, 1)->text(), QStringLiteral("*******"));
        // Row 1: a new password for annette.
        w->Show_Access_Row(1);
        EXPECT_EQ(w->txtLink->text(), QStringLiteral("MEMBERS.htm"));
        w->txtPw->setText(QStringLiteral("Fresh22"));
        // The confirmation differs only in case and is accepted.
        w->txtConfermaPw->setText(QStringLiteral("fresh22"));
        ui->answers({mb::Yes});
        w->Update_Protected_Password();
        // Row 2: bernard and his page go.
        w->Show_Access_Row(2);
        // Two Yes answers, one for each confirmation the deletion asks.
        ui->answers({mb::Yes, mb::Yes});
        w->Delete_Protected_User();
        EXPECT_EQ(w->recordRows(), 1);
        EXPECT_EQ(w->cell(1, 1), QStringLiteral("annette"));
        return int(QDialog::Accepted);
    });
    mnu_management_area_Click();
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral("Modification completed")));
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral("Deletion completed")));
    // Both the editor's "§_0_" file and the published "_0_" file of the deleted page are gone, and
    // the editor shows the home page.
    EXPECT_FALSE(files::fileExists(site + QStringLiteral("§_0_CLUB.htm")));
    EXPECT_FALSE(files::fileExists(site + QStringLiteral("_0_CLUB.htm")));
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("çindex.htm"));

    Visitor visitor(drive.host(site + QStringLiteral("_4_Products.htm")));
    // The old password and the deleted user are refused; the new password typed in upper case
    // opens the page.
    EXPECT_FALSE(visitor.logIn(QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("_0_MEMBERS.htm")));
    EXPECT_FALSE(visitor.logIn(QStringLiteral("bernard"), QStringLiteral("other99"), QStringLiteral("_0_CLUB.htm")));
    EXPECT_TRUE(visitor.logIn(QStringLiteral("annette"), QStringLiteral("FRESH22"), QStringLiteral("_0_MEMBERS.htm")));
}

TEST_F(ProtectedPagesTest, VisitorLogsInWithTheRightPasswordOnly)
{
    test::prepareWebEngine();
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Members"), QStringLiteral("Annette"), QStringLiteral("Secret1")))
        << ui->boxTexts().join(u'|').toStdString();
    // The new page is opened in the editor under "§_0_" with its name upper-cased.
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_0_MEMBERS.htm"));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    open(products);
    ASSERT_TRUE(newProtectedPage(QStringLiteral("club"), QStringLiteral("bernard"), QStringLiteral("other99")));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // Two protected pages share one login area on Products, and Access.js holds two records.
    EXPECT_EQ(text(products).count(kLoginAreaMark), 1);
    EXPECT_EQ(access::readAccessRecords(access::readAccessFile(access))->size(), 2);

    QWebEngineProfile profile;
    QWebEngineView view;
    auto *visitor = new VisitorPage(&profile, &view);
    view.setPage(visitor);
    view.resize(1000, 800);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    const QUrl start = QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Products.htm")));
    view.load(start);
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    ASSERT_TRUE(loaded.first().first().toBool());
    // On failure the message adds the page's alerts and the source of its first script, to show
    // why the login script is missing.
    ASSERT_TRUE(waitFor([&] { return pageScript(visitor, QStringLiteral("typeof ClickArea")).toString() == QStringLiteral("function"); }))
        << visitor->alerts.join(u'|').toStdString()
        << pageScript(visitor, QStringLiteral("document.scripts[0].src")).toString().toStdString();

    // The site's codes are the editor's.
    QString all, allPasswords, allCoded;
    // crypt in the page must encode each character of the code table as the editor encodes its
    // upper-case form. crypt2 must encode the lower-cased password table as the editor's password
    // encoding does for each table character.
    for (const QChar c : Access_Code_Table.chars) {
        all += c;
        allCoded += Encode_Access_Text(QString(c).toUpper());
    }
    for (const QChar c : Access_Password_Table.chars)
        allPasswords += Encode_Access_Password(QString(c));
    EXPECT_EQ(pageScript(visitor, QStringLiteral("crypt('%1')").arg(all)).toString(), allCoded);
    EXPECT_EQ(pageScript(visitor, QStringLiteral("crypt2('%1')").arg(Access_Password_Table.chars.toLower())).toString(),
              allPasswords);
    QString nameCoded;
    // decrypt must give back the mixed-case name with its dash and dot, as the editor encoded it.
    for (const QChar c : QStringLiteral("MEMBERS-2.x"))
        nameCoded += Encode_Access_Text(QString(c));
    EXPECT_EQ(pageScript(visitor, QStringLiteral("decrypt('%1')").arg(nameCoded)).toString(),
              QStringLiteral("MEMBERS-2.x"));

    // Fills both fields without submitting.
    const auto type = [&](const char *user, const char *pw) {
        pageScript(visitor, QStringLiteral("document.forms.form2.user.value='%1';"
                                          "document.forms.form2.pw.value='%2';")
                               .arg(QString::fromLatin1(user), QString::fromLatin1(pw)));
    };
    // A wrong password, and the right password of another user, are refused.
    for (const auto &[user, pw] : {std::pair{"annette", "other99"}, std::pair{"annette", "secret"}}) {
        const int alertsBefore = int(visitor->alerts.size());
        type(user, pw);
        pageScript(visitor, QStringLiteral("document.querySelector('input[value=GO]').click();"));
        ASSERT_TRUE(waitFor([&] { return visitor->alerts.size() > alertsBefore; })) << user << pw;
        EXPECT_EQ(view.url(), start);
    }

    // The right name and password, in any case, with the Enter key.
    type("ANNETTE", "secret1");
    pageScript(visitor, QStringLiteral("document.forms.form2.pw.focus();"));
    view.setFocus();
    // Keys go to the view's focus proxy, the widget that takes the engine's input, or to the view
    // when there is none.
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view.url().fileName() == QStringLiteral("_0_MEMBERS.htm"); }))
        << view.url().toString().toStdString() << visitor->alerts.join(u'|').toStdString();
    ASSERT_TRUE(waitFor([&] {
        return pageScript(visitor, QStringLiteral("document.getElementById('inside') ? document.getElementById('inside').textContent : ''"))
                   .toString() == QStringLiteral("Members only");
    }));
}

// Page names outside the login's code table ("Ł" is not even in the file's
// code page, "é" is not in the table) lead the visitor of an exported copy to
// the page; the website's own copy and the management window keep them whole.
TEST_F(ProtectedPagesTest, NamesOutsideTheCodeTableLeadToTheirPageInAnExportedCopy)
{
    test::prepareWebEngine();
    // A page name with letters that Windows-1252 lacks, and a second with "é", which is outside
    // the login table.
    ASSERT_TRUE(savedProtectedPage(QStringLiteral("Łódź"), QStringLiteral("annette"), QStringLiteral("secret1")));
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Café_Bar"), QStringLiteral("bernard"), QStringLiteral("other99")));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    open(products);
    // The published file takes the upper-cased name whole.
    ASSERT_TRUE(files::fileExists(site + QStringLiteral("_0_ŁÓDŹ.htm")));

    // The file keeps what its code page cannot hold as script escapes.
    const QByteArray bytes = drive.bytes(access);
    EXPECT_TRUE(bytes.contains("Link [1] = \"_0_\\u0141\xd3" "D\\u0179.htm\"")) << bytes.constData();
    const auto records = access::readAccessRecords(access::readAccessFile(access));
    ASSERT_TRUE(records && records->size() == 2);
    // Records read back with both names whole and upper-cased.
    EXPECT_EQ(records->at(0).page, QStringLiteral("ŁÓDŹ.htm"));
    EXPECT_EQ(records->at(1).page, QStringLiteral("CAFÉ_BAR.htm"));
    ui->onModal(QStringLiteral("frmManArea"), [](QDialog *d) {
        // Row 1, column 3 of the management window shows the page name as stored.
        EXPECT_EQ(static_cast<frmManArea *>(d)->cell(1, 3), QStringLiteral("ŁÓDŹ.htm"));
        return int(QDialog::Accepted);
    });
    mnu_management_area_Click();

    // The site's own login.
    {
        Visitor visitor(drive.host(site + QStringLiteral("_4_Products.htm")));
        EXPECT_TRUE(visitor.logIn(QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("_0_ŁÓDŹ.htm")))
            << visitor.view.url().toString().toStdString() << visitor.page->alerts.join(u'|').toStdString();
    }

    // An export to a release folder, which has no "_0_" prefix on its page names.
    const QString target = QStringLiteral("C:\\Release\\Shop");
    files::makeFolder(QStringLiteral("C:\\Release"));
    const ExportOutcome out = writeExportCopy({site, QStringLiteral("Shop"), target, ExportVariant::releaseFolder(), nullptr, {}});
    ASSERT_TRUE(out.ok) << out.failure.toStdString();
    ASSERT_TRUE(files::fileExists(out.folder + QStringLiteral("ŁÓDŹ.htm")));
    const QString coded = files::readAllText(out.folder + QStringLiteral("media\\img\\Access.js"));
    // The exported Access.js holds neither the user id nor the password as plain text, in any
    // case.
    EXPECT_FALSE(coded.contains(QStringLiteral("annette"), Qt::CaseInsensitive));
    EXPECT_FALSE(coded.contains(QStringLiteral("secret1"), Qt::CaseInsensitive));

    // Each user reaches their page in the export, BERNARD in upper case, and the page keeps them
    // there.
    for (const auto &[user, pw, landing] :
         {std::tuple{"annette", "secret1", "ŁÓDŹ.htm"}, std::tuple{"BERNARD", "other99", "CAFÉ_BAR.htm"}}) {
        Visitor visitor(drive.host(out.folder + QStringLiteral("Products.htm")));
        const QString page = QString::fromUtf8(landing);
        ASSERT_TRUE(visitor.logIn(QString::fromLatin1(user), QString::fromLatin1(pw), page))
            << user << " " << visitor.view.url().toString().toStdString()
            << visitor.page->alerts.join(u'|').toStdString();
        EXPECT_TRUE(visitor.staysOnProtectedPage(page)) << user;
    }
}

// A user id and password with characters outside the login's tables ("Ł",
// "ó", "_") log in only as typed, on the website and in an exported copy.
TEST_F(ProtectedPagesTest, UserIdsAndPasswordsOutsideTheTablesLogInOnlyWhole)
{
    test::prepareWebEngine();
    // Ł, ó and "_" lie outside the login's tables.
    ASSERT_TRUE(savedProtectedPage(QStringLiteral("Members"), QStringLiteral("Łukasz"), QStringLiteral("Hasło_12")));
    ui->onModal(QStringLiteral("frmManArea"), [](QDialog *d) {
        // Both codes are stored lower-cased, with their letters whole.
        EXPECT_EQ(static_cast<frmManArea *>(d)->cell(1, 1), QStringLiteral("łukasz"));
        EXPECT_EQ(static_cast<frmManArea *>(d)->cell(1, 2), QStringLiteral("hasło_12"));
        return int(QDialog::Accepted);
    });
    mnu_management_area_Click();

    const QString target = QStringLiteral("C:\\Release\\Shop");
    files::makeFolder(QStringLiteral("C:\\Release"));
    const ExportOutcome out = writeExportCopy({site, QStringLiteral("Shop"), target, ExportVariant::releaseFolder(), nullptr, {}});
    ASSERT_TRUE(out.ok) << out.failure.toStdString();
    const QString coded = files::readAllText(out.folder + QStringLiteral("media\\img\\Access.js"));
    // The exported file does not hold the user id as plain text.
    EXPECT_FALSE(coded.contains(QStringLiteral("ukasz"), Qt::CaseInsensitive));

    struct Attempt {
        const char *user, *pw;
        bool opens;
    };
    // Only the whole user id, in any case, and the whole password open the page. Dropping "Ł",
    // "ł", "_" or both of the last two is refused, so no character outside the tables is skipped.
    const Attempt attempts[] = {{"ŁUKASZ", "hasło_12", true}, {"ukasz", "hasło_12", false},
                                {"Łukasz", "haso12", false}, {"Łukasz", "hasło12", false}};
    // The same attempts run on the website, whose protected page carries "_0_", and on the export,
    // whose page does not.
    for (const auto &[copy, protectedPage] : {std::pair{site + QStringLiteral("_4_Products.htm"), QStringLiteral("_0_MEMBERS.htm")},
                                              std::pair{out.folder + QStringLiteral("Products.htm"), QStringLiteral("MEMBERS.htm")}}) {
        for (const Attempt &a : attempts) {
            SCOPED_TRACE(copy.toStdString() + " " + a.user + " " + a.pw);
            Visitor visitor(drive.host(copy));
            EXPECT_EQ(visitor.logIn(QString::fromUtf8(a.user), QString::fromUtf8(a.pw), protectedPage), a.opens)
                << visitor.view.url().toString().toStdString() << visitor.page->alerts.join(u'|').toStdString();
            if (a.opens) {
                EXPECT_TRUE(visitor.staysOnProtectedPage(protectedPage));
            }
        }
    }
}

// The management window's titles and marker column are the grid's own
// headers; Esc leaves it without a change, F1 opens its help.
TEST_F(ProtectedPagesTest, ManagementWindowHeadersAndRealKeys)
{
    shell->networkAlive = true;
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Members"), QStringLiteral("annette"), QStringLiteral("secret1")));
    const auto before = snapshot();
    frmManArea window;
    window.show();
    // One record; the columns have their own titles, and the vertical header exists with empty
    // text as the marker column.
    ASSERT_EQ(window.recordRows(), 1);
    QStringList titles;
    for (int c = 0; c < window.GridAccesso->columnCount(); ++c)
        titles << window.GridAccesso->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("UserID"), QStringLiteral("Password"), QStringLiteral("Link")}));
    ASSERT_NE(window.GridAccesso->verticalHeaderItem(0), nullptr);
    EXPECT_EQ(window.GridAccesso->verticalHeaderItem(0)->text(), QString());
    EXPECT_EQ(window.GridAccesso->item(0, 0)->text(), QStringLiteral("annette"));

    // F1 in the password field starts one help process naming the page and caption, and the window
    // stays open.
    const qsizetype helps = shell->started.size();
    window.txtPw->setFocus();
    QTest::keyClick(window.txtPw, Qt::Key_F1);
    ASSERT_EQ(shell->started.size(), helps + 1);
    const QString line = shell->started.last().arguments.join(u' ');
    EXPECT_TRUE(line.contains(QStringLiteral("_4_Ins Reserved-Manage.htm"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Help - Protected Page Management"))) << line.toStdString();
    EXPECT_TRUE(window.isVisible());

    // Typing and then Esc closes the window and leaves the site as the snapshot had it.
    QTest::keyClicks(window.txtPw, QStringLiteral("changed1"));
    QTest::keyClick(window.txtPw, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST(AccessEntry, TheRecordDialogRefusesWhatTheLoginCannotHold)
{
    using F = AccessEntryRefusal;
    struct Case {
        const char *user, *pw, *confirm;
        const char *message;
        F::Focus focus;
    };
    // 63 letters, the longest length the last check accepts for all three fields.
    const QString n63(63, QLatin1Char('n'));
    // Cases with a message expect that text and focus. Cases with nullptr expect some refusal
    // whatever its wording, and their focus is not checked. The first case, a six-character
    // password confirmed in upper case, passes with an empty message.
    const Case cases[] = {
        {"annette", "secret", "SECRET", "", F::None}, // 6 characters, confirmation in any case
        {"", "secret1", "secret1", "Insert a valid name of User", F::User},
        {"ann ette", "secret1", "secret1", nullptr, F::None}, // some refusal about the blank
        {"annet", "secret1", "secret1", "Minimum UserID length is 6 characters", F::User},
        {"annette", "secre", "secre", "Minimum Password length is 6 characters", F::Password},
        {"annette", "secret1", "", "Insert all required data", F::Confirm},
        {"annette", "secret1", "secret2", "Passwords do not match", F::Password},
        {"annette", "sec'ret1", "sec'ret1", nullptr, F::None},
        {"annette", "sec\\ret1", "sec\\ret1", nullptr, F::None},
        {"ann\"ette", "secret1", "secret1", nullptr, F::None},
    };
    for (const Case &c : cases) {
        const F r = accessEntryRefusal(QString::fromLatin1(c.user), QString::fromLatin1(c.pw),
                                         QString::fromLatin1(c.confirm));
        if (c.message == nullptr) {
            EXPECT_FALSE(r.message.isEmpty()) << c.user << " / " << c.pw;
        } else {
            EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.user << " / " << c.pw;
            EXPECT_EQ(r.focus, c.focus) << c.user;
        }
    }
    // A 64-character password is refused as invalid, while 63 characters pass.
    EXPECT_EQ(accessEntryRefusal(QStringLiteral("annette"), QString(64, QLatin1Char('p')),
                                   QString(64, QLatin1Char('p'))).message,
              QStringLiteral("Insert a valid Password"));
    EXPECT_TRUE(accessEntryRefusal(n63, n63, n63).message.isEmpty());
}

TEST_F(ProtectedPagesTest, DuplicateRecordAndCancelLeaveNoNewPage)
{
    ASSERT_TRUE(newProtectedPage(QStringLiteral("Members"), QStringLiteral("annette"), QStringLiteral("secret1")));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    open(products);
    // The same user id and password in another case: refused, naming the page; the user cancels.
    EXPECT_FALSE(newProtectedPage(QStringLiteral("Club"), QStringLiteral("ANNETTE"), QStringLiteral("Secret1")));
    EXPECT_TRUE(ui->boxTexts().contains(
        QStringLiteral("User and Password already exist and linked to: MEMBERS.htm page")));
    // After the cancel there is no new page file and still one record, and the editor stays on
    // Products.
    EXPECT_FALSE(files::fileExists(site + QStringLiteral("§_0_CLUB.htm")));
    EXPECT_EQ(access::readAccessRecords(access::readAccessFile(access))->size(), 1);
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), products);
}

namespace {

// A website named with a letter outside Windows-1252 and a blank.
class ProtectedPagesWideSiteTest : public ProtectedPagesTest {
protected:
    // "ł" lies outside Windows-1252, and the blank also stands in the folder name.
    const QString name = QStringLiteral("Wrocław Garden");
    ProtectedPagesWideSiteTest() : ProtectedPagesTest(QStringLiteral("Wrocław Garden")) {}
};

} // namespace

// The login page's script tag names the website's folder: the letter must
// survive into the page file, its published copy and every exported copy.
TEST_F(ProtectedPagesWideSiteTest, LoginWorksOnTheSiteAndInEveryExportedCopy)
{
    test::prepareWebEngine();
    ASSERT_TRUE(savedProtectedPage(QStringLiteral("Members"), QStringLiteral("annette"), QStringLiteral("secret1")));
    // The editor's page and its published "_4_" copy both refer to Access.js with "ł" whole, not
    // replaced by "?".
    for (const QString &file : {products, site + QStringLiteral("_4_Products.htm")}) {
        const QString page = files::readAllText(file);
        EXPECT_TRUE(page.contains(QStringLiteral("Access.js"))) << file.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("Wroc?aw"))) << page.toStdString();
    }
    {
        Visitor visitor(drive.host(site + QStringLiteral("_4_Products.htm")));
        EXPECT_TRUE(visitor.logIn(QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("_0_MEMBERS.htm")))
            << visitor.page->alerts.join(u'|').toStdString();
    }

    // The home page, where a protected page sends a visitor without codes.
    page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
    ChangeIndex pending;
    // The staging copy, made for the default publication target, with its changes gathered in
    // pending.
    const ExportOutcome staged = makeStagingCopy(site, name, false, PublicationTarget(), pending);
    ASSERT_TRUE(staged.ok) << staged.failure.toStdString();
    // The folder the CD image export writes into is made first.
    files::makeFolder(multimediaImagePath(name));
    QStringList copies{staged.folder};
    for (const auto &[variant, target] : {std::pair{ExportVariant::releaseFolder(), releaseFolderPath(name)},
                                          std::pair{ExportVariant::cdImage(), multimediaImagePath(name) + u'\\' + name}}) {
        const ExportOutcome out = writeExportCopy({site, name, target, variant, nullptr, {}});
        ASSERT_TRUE(out.ok) << out.failure.toStdString();
        copies << out.folder;
    }
    // Each copy, staged, release folder and CD image, keeps "ł", refers to no missing file and
    // lets the visitor in to stay.
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_FALSE(files::readAllText(copy + QStringLiteral("Products.htm")).contains(QStringLiteral("Wroc?aw")));
        // The login needs no file the copy lacks (no applet class).
        EXPECT_EQ(test::missingFileReferences(drive.host(copy)).join(u'\n').toStdString(), "");
        Visitor visitor(drive.host(copy + QStringLiteral("Products.htm")));
        EXPECT_TRUE(visitor.logIn(QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("MEMBERS.htm")))
            << visitor.view.url().toString().toStdString() << visitor.page->alerts.join(u'|').toStdString();
        EXPECT_TRUE(visitor.staysOnProtectedPage(QStringLiteral("MEMBERS.htm")));
    }
}

// Browse mode shows the website confined to its folder: a script of its page
// reads no file outside it, and the site's own cascade menu, search and login
// work in that same view.
TEST_F(ProtectedPagesTest, BrowseModeKeepsTheSitesMenuSearchAndLoginWorkingAndReadsNothingOutside)
{
    test::prepareWebEngine();
    // The menu, the search and a word to find on the products page.
    for (const QString &name : menuSystemFiles())
        drive.put(menuSystemFile(name), dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + name));
    // The menu files are written for the site with the three-button menu.
    writeMenuFiles(site, test::threeButtonMenu(), 24);
    for (const QString &name : kSearchEngineFiles)
        drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name,
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/") + name));
    // The search engine's text is set, and its index attempts are reset before it is inserted on
    // the home page.
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    nTentativiIndice() = 0;
    page(site + QStringLiteral("_4_Music.htm"), QStringLiteral("<HTML><BODY><P id=target>Music</P></BODY></HTML>"));
    // Products carries the word "boots" for the search and the cascade menu image named mn1.
    page(products, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n"
                                  "<DIV style=\"Z-INDEX: 12000; LEFT: 500px; WIDTH: 200px; POSITION: absolute; "
                                  "TOP: 400px; HEIGHT: 50px\"><FONT face=Arial>Our walking boots</FONT></DIV>\r\n"
                                  "<IMG style=\"Z-INDEX: 3; LEFT: 20px; POSITION: absolute; TOP: 20px\" "
                                  "src=\"") + img + QStringLiteral("cascade-menu.jpg\" name=mn1>\r\n</BODY></HTML>\r\n"));
    open(site + QStringLiteral("çindex.htm"));
    // The search engine question is answered Yes.
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    open(products);
    ASSERT_TRUE(savedProtectedPage(QStringLiteral("Members"), QStringLiteral("annette"), QStringLiteral("secret1")));
    // A file in the install root, outside the website, for the read check.
    const QString secret = Install_Root + QStringLiteral("secret.txt");
    drive.putText(secret, QStringLiteral("TOPSECRET"));

    // The user clicks Browse with the products page open.
    BrowserView view;
    // The view shows what the editor's browser widget shows.
    view.attach(form.WebBrowser1);
    view.resize(1000, 800);
    QWebEnginePage *p = view.page();
    // True once the URL names the file and the selected element has a valid rectangle, meaning it
    // is laid out.
    const auto showing = [&](const QString &fileName, const QString &selector) {
        return waitFor([&] {
            return view.url().fileName() == fileName && test::elementRect(p, selector).isValid();
        });
    };
    pBrowse_Click();
    ASSERT_TRUE(browseModeOn(form));
    ASSERT_TRUE(showing(QStringLiteral("_4_Products.htm"), QStringLiteral("input[value=GO]")))
        << view.url().toString().toStdString() << ui->boxTexts().join(u'|').toStdString();

    // Nothing outside the website can be read by the page's scripts.
    EXPECT_EQ(test::readFromPage(p, {QUrl::fromLocalFile(drive.host(secret))}), QStringLiteral("refused"));

    // The cascade menu: a sub-item opens its page; Home the home page.
    const QPoint music = test::cascadeItemPoint(view.focusProxy(), p, QStringLiteral("Shop"), QStringLiteral("Music players"));
    ASSERT_GE(music.x(), 0);
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, music);
    ASSERT_TRUE(showing(QStringLiteral("_4_Music.htm"), QStringLiteral("#target")));
    // Back returns to Products with its login form.
    ASSERT_TRUE(view.GoBack());
    ASSERT_TRUE(showing(QStringLiteral("_4_Products.htm"), QStringLiteral("input[value=GO]")));
    const QPoint home = test::cascadeItemPoint(view.focusProxy(), p, QStringLiteral("Home"), QString());
    ASSERT_GE(home.x(), 0);
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, home);
    ASSERT_TRUE(showing(QStringLiteral("index.htm"), QStringLiteral("input[name=ricerca]")));

    // The search finds the word, and its result leads to the page.
    EXPECT_EQ(test::visitorFinds(view, QStringLiteral("boots")), QStringList{QStringLiteral("_4_Products.htm")});
    ASSERT_TRUE(test::clickIn(&view, QStringLiteral(".RisultatoRicerca a")));
    ASSERT_TRUE(showing(QStringLiteral("_4_Products.htm"), QStringLiteral("input[value=GO]")));

    // The login: a wrong password is refused with its message, the right one
    // opens the protected page.
    test::ScriptBoxes alerts;
    // Clicks each field and types real keys into the view, then clicks GO.
    const auto logIn = [&](const QString &user, const QString &pw) {
        for (const auto &[field, typed] : {std::pair{QStringLiteral("input[name=user]"), user},
                                           std::pair{QStringLiteral("input[name=pw]"), pw}}) {
            EXPECT_TRUE(test::clickIn(&view, field));
            QTest::keyClicks(view.focusProxy(), typed);
        }
        EXPECT_TRUE(test::clickIn(&view, QStringLiteral("input[value=GO]")));
    };
    logIn(QStringLiteral("annette"), QStringLiteral("wrong99"));
    ASSERT_TRUE(waitFor([&] { return !alerts.texts.isEmpty(); }));
    EXPECT_EQ(alerts.texts, QStringList{QStringLiteral("UserID or Password not valid.")});
    EXPECT_EQ(view.url().fileName(), QStringLiteral("_4_Products.htm"));
    // The fields are emptied so that the second attempt's keys do not join the first attempt's
    // text.
    test::runScript(p, QStringLiteral("document.forms.form2.user.value=''; document.forms.form2.pw.value='';"),
                    QWebEngineScript::MainWorld);
    logIn(QStringLiteral("annette"), QStringLiteral("secret1"));
    ASSERT_TRUE(showing(QStringLiteral("_0_MEMBERS.htm"), QStringLiteral("#inside")))
        << view.url().toString().toStdString() << alerts.texts.join(u'|').toStdString();
    EXPECT_EQ(test::runScript(p, QStringLiteral("document.getElementById('inside').textContent")).toString(),
              QStringLiteral("Members only"));
    // The only alert is the refusal, so the right login raised none.
    EXPECT_EQ(alerts.texts.size(), 1);
}
