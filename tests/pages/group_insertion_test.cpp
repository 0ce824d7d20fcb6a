#include "page_ops_fixture.h"

#include "common/page_title.h"
#include "editor/page_files.h"
#include "menus/menu_files.h"
#include "pages/delete_page.h"
#include "pages/group_insertion.h"
#include "platform/files/file_error.h"
#include "platform/surface/page_writer.h"

#include <QProgressBar>

using namespace veld;

namespace {

TEST(GroupInsertionNames, NumberAndBaseOfTheInsertionScheme)
{
    struct Case {
        const char *name;
        bool inserted;
        const char *base;
        int number;
    };
    const Case cases[] = {
        {"§_4_Products.htm", false, "§_4_Products", 1},
        {"§_4_Products_P 3_.htm", true, "§_4_Products", 3},
        {"§_4_Products_P 12_.htm", true, "§_4_Products", 12},
        // "_P" of a word is no page number.
        {"§_4_Products_Pictures.htm", false, "§_4_Products_Pictures", 1},
        {"§_4_News_P x_.htm", false, "§_4_News_P x_", 1},
        // A page Add Page made belongs to the group of its first page.
        {"§_4_Products_page 2_.htm", false, "§_4_Products", 1},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(isInsertedPageName(name), c.inserted) << c.name;
        EXPECT_EQ(insertedPageBase(name), QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(insertedPageNumber(name), c.number) << c.name;
    }
    EXPECT_EQ(insertedPageName(QStringLiteral("§_4_Products"), 4), QStringLiteral("§_4_Products_P 4_.htm"));
}

// A group of three pages numbered with "_P", each saved with its arrows, and a
// page "Other" whose text links to page 2.
class GroupInsertionTest : public test::PageOpsFixture {
protected:
    QString group = QStringLiteral("Products");

    QString twin(int n) const
    {
        return n == 1 ? QStringLiteral("§_4_%1.htm").arg(group) : QStringLiteral("§_4_%1_P %2_.htm").arg(group).arg(n);
    }
    QString published(int n) const { return twin(n).mid(1); }
    QString block(int n) const { return QStringLiteral("media\\img\\External_HTML_%1_P-%2_1.txt").arg(group).arg(n); }
    const QString menu = QStringLiteral("media\\img\\reference.js");
    QString menuLine(int n) const { return QStringLiteral("txtLink1.Text = ") + menuTextForFile(published(n)) + QStringLiteral("\r\n"); }

    void open(const QString &name)
    {
        ASSERT_EQ(form.DHTMLEdit1->LoadDocument(site + name), 0u) << name.toStdString();
        QCoreApplication::processEvents();
    }

    void arrow(bool next, const QString &target)
    {
        if (next)
            Insert_Dex();
        else
            Insert_Sin();
        HtmlElement a = form.DHTMLEdit1->DOM().getElementById(next ? QStringLiteral("f_dex") : QStringLiteral("f_sin"));
        ASSERT_FALSE(a.isNull());
        a.setHref(site + target);
    }

    void threePages()
    {
        newWebsite();
        newPage(group);
        drive.putText(site + QStringLiteral("media\\img\\B_logo.gif"), QStringLiteral("GIF89a"));
        // Page 2 has a block of its own HTML, and the menu links to it.
        drive.putText(site + block(2), QStringLiteral("<B>two</B>"));
        drive.putText(site + menu, menuLine(2));
        // Page 2 keeps a picture in a folder whose name begins with "B_".
        const QString first = text(twin(1));
        for (int n = 2; n <= 3; ++n) {
            QString page = first;
            page.replace(QStringLiteral("</BODY>"),
                         QStringLiteral("<P>Page number %1</P><IMG src=\"media/img/B_logo.gif\"></BODY>").arg(n),
                         Qt::CaseInsensitive);
            put(twin(n), page);
        }
        for (int n = 1; n <= 3; ++n) {
            open(twin(n));
            if (n > 1)
                arrow(false, twin(n - 1));
            if (n < 3)
                arrow(true, twin(n + 1));
            ASSERT_TRUE(Salvataggio_Doc_Cor());
        }
        QString other = first;
        other.replace(QStringLiteral("</BODY>"),
                      QStringLiteral("<A href=\"%1\">see page two</A></BODY>").arg(pageTextForm(site + twin(2))), Qt::CaseInsensitive);
        put(QStringLiteral("§_4_Other.htm"), other);
        open(QStringLiteral("§_4_Other.htm"));
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        open(twin(1));
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        ASSERT_TRUE(exists(QStringLiteral("_4_Other.htm")));
    }

    // The files a page's arrows lead to, "" where it has none.
    std::pair<QString, QString> arrowsOf(const QString &file) const
    {
        const QString t = text(file);
        const auto target = [&](const char *arrow) {
            return surface::withoutReferencesOutsideCodePage(
                files::fileNameOf(arrowLink(t, QLatin1String(arrow)).replace(u'/', u'\\')));
        };
        return {target("FRECCIAxSINISTRA"), target("FRECCIAxDEX")};
    }

    // Inserts after page 1, then after page 2, checking the whole group each time.
    void insertTwice();

    void refuseModel()
    {
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            static_cast<Frm_Selezione_Iniziale *>(d)->Annulla_Click();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(GroupInsertionTest, InsertingInsideAGroupMovesTheLaterPagesAndTheirLinksFollow)
{
    insertTwice();
}

// A group named with letters outside Windows-1252: pages name it as "&#N;", the menu as "\\uXXXX".
TEST_F(GroupInsertionTest, InsertingIntoAGroupNamedOutsideTheCodePage)
{
    group = QStringLiteral("Jeżyk");
    insertTwice();
    for (const QString &name : files::list(site))
        EXPECT_FALSE(files::readAllText(site + name).contains(QStringLiteral("Je?yk"))) << name.toStdString();
    EXPECT_TRUE(text(twin(1)).contains(QStringLiteral("Je&#380;yk_P 2_.htm")));
    EXPECT_TRUE(text(menu).contains(QStringLiteral("Je\\u017cyk_P 4_.htm")));
}

void GroupInsertionTest::insertTwice()
{
    threePages();
    const QString oldSecond = text(twin(2));
    // Follow-on pages are made from the website's own interface models.
    files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));

    const QString made = Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 1, GroupAdd::Insert);
    ASSERT_EQ(made, twin(2)) << ui->boxTexts().join(u'|').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(openPage(), site + twin(2));
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    // The old pages 2 and 3 are pages 3 and 4, byte for byte where no link changed.
    EXPECT_TRUE(text(twin(3)).contains(QStringLiteral("Page number 2")));
    EXPECT_TRUE(text(twin(4)).contains(QStringLiteral("Page number 3")));
    EXPECT_FALSE(text(twin(2)).contains(QStringLiteral("Page number")));
    EXPECT_NE(text(twin(3)), oldSecond);
    EXPECT_FALSE(exists(twin(5)));
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(exists(published(n))) << n;
        const auto [prev, next] = arrowsOf(twin(n));
        EXPECT_EQ(prev, n == 1 ? QString() : twin(n - 1)) << n;
        EXPECT_EQ(next, n == 4 ? QString() : twin(n + 1)) << n;
        const auto [pprev, pnext] = arrowsOf(published(n));
        EXPECT_EQ(pprev, n == 1 ? QString() : published(n - 1)) << n;
        EXPECT_EQ(pnext, n == 4 ? QString() : published(n + 1)) << n;
    }
    // The page that linked to page 2 links to the same page, now number 3.
    EXPECT_TRUE(text(QStringLiteral("§_4_Other.htm")).contains(pageTextForm(twin(3)) + QStringLiteral("\">see page two")));
    EXPECT_TRUE(text(QStringLiteral("_4_Other.htm")).contains(pageTextForm(published(3)) + QStringLiteral("\">see page two")));
    // Its block and its menu entry go with it.
    EXPECT_FALSE(exists(block(2)));
    EXPECT_EQ(text(block(3)), QStringLiteral("<B>two</B>"));
    EXPECT_TRUE(text(menu).startsWith(menuLine(3)));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());

    // Again after page 2 (a "_P" page): pages 3 and 4 move, links to page 2 stay.
    open(twin(2));
    ASSERT_EQ(Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 2, GroupAdd::Insert), twin(3))
        << ui->boxTexts().join(u'|').toStdString();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_TRUE(text(twin(4)).contains(QStringLiteral("Page number 2")));
    EXPECT_TRUE(text(twin(5)).contains(QStringLiteral("Page number 3")));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(arrowsOf(twin(n)), std::make_pair(n == 1 ? QString() : twin(n - 1), n == 5 ? QString() : twin(n + 1)))
            << n;
        EXPECT_EQ(arrowsOf(published(n)),
                  std::make_pair(n == 1 ? QString() : published(n - 1), n == 5 ? QString() : published(n + 1)))
            << n;
    }
    EXPECT_TRUE(text(QStringLiteral("_4_Other.htm")).contains(pageTextForm(published(4)) + QStringLiteral("\">see page two")));
    EXPECT_EQ(text(block(4)), QStringLiteral("<B>two</B>"));
    EXPECT_FALSE(exists(block(3)));
    EXPECT_TRUE(text(menu).startsWith(menuLine(4)));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

// The open page leads on to a page that Add Page made: the new page goes between them.
TEST_F(GroupInsertionTest, TheChainHoldsWhateverPageFollowedTheOpenOne)
{
    newWebsite();
    newPage(group);
    addPages(1);
    const QString added = QStringLiteral("§_4_Products_page 2_.htm");
    ASSERT_TRUE(exists(added));
    open(twin(1));
    ASSERT_EQ(Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 1, GroupAdd::Insert), twin(2))
        << ui->boxTexts().join(u'|').toStdString();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(arrowsOf(twin(1)), std::make_pair(QString(), twin(2)));
    EXPECT_EQ(arrowsOf(twin(2)), std::make_pair(twin(1), added));
    EXPECT_EQ(arrowsOf(published(2)), std::make_pair(published(1), added.mid(1)));
    EXPECT_EQ(arrowsOf(added), std::make_pair(twin(2), QString()));
    EXPECT_EQ(arrowsOf(added.mid(1)), std::make_pair(published(2), QString()));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

// After page 2 of a group Add Page made, the new page is page 3 of the same group.
TEST_F(GroupInsertionTest, InsertingAfterAPageAddPageMadeNumbersInItsGroup)
{
    newWebsite();
    newPage(group);
    addPages(2);
    const QString second = QStringLiteral("§_4_Products_page 2_.htm");
    const QString third = QStringLiteral("§_4_Products_page 3_.htm");
    open(second);
    ASSERT_EQ(Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 2, GroupAdd::Insert), twin(3))
        << ui->boxTexts().join(u'|').toStdString();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(arrowsOf(second).second, twin(3));
    EXPECT_EQ(arrowsOf(twin(3)), std::make_pair(second, third));
    EXPECT_EQ(arrowsOf(third).first, twin(3));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

TEST_F(GroupInsertionTest, ACancelledOrFailedInsertionLeavesEveryFileAsItWas)
{
    threePages();
    files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));
    const auto before = snapshot();

    // The model chooser cancelled: the moved pages come back.
    refuseModel();
    EXPECT_EQ(Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 1, GroupAdd::Insert), QString());
    EXPECT_TRUE(bConferma);
    QCoreApplication::processEvents();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(openPage(), site + twin(1));

    // A file that cannot be written or removed: nothing moves, and the message names it.
    struct Case {
        int page;
        const char *step;
    };
    for (const Case c : {Case{2, "delete"}, Case{3, "copy"}}) {
        SCOPED_TRACE(c.step);
        files::setReadOnly(site + published(c.page));
        const auto locked = snapshot();
        EXPECT_EQ(Gestione_Agg_Pag(Leggi_Nome_Doc_Cor(), 1, GroupAdd::Insert), QString());
        const QString box = ui->boxTexts().last();
        EXPECT_TRUE(box.startsWith(QStringLiteral("Renaming subsequent files Error: '%1'\r\n").arg(QLatin1String(c.step))))
            << box.toStdString();
        EXPECT_TRUE(box.contains(published(c.page))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Nothing was changed."))) << box.toStdString();
        EXPECT_EQ(snapshot(), locked);
        files::setArchiveOnly(site + published(c.page));
    }
}

TEST_F(GroupInsertionTest, TheRoutinesAloneAndTheirRefusals)
{
    threePages();
    const QString second = text(twin(2));
    const QString third = text(twin(3));

    // Refused names change nothing.
    auto before = snapshot();
    EXPECT_EQ(Rinominazione_File_Succ(twin(1)), -1);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Unforeseen mistake '_P' not noticed the name of the following page"));
    EXPECT_FALSE(Correzione_Links(2, 3, QStringLiteral("Report.doc")));
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Unknown Error '_P' not found in 'Correzione_Links'"));
    EXPECT_EQ(snapshot(), before);

    // Pages 2 and 3 move to 3 and 4 as they are; then the links follow.
    EXPECT_EQ(Rinominazione_File_Succ(twin(2)), 3);
    EXPECT_FALSE(exists(twin(2)));
    EXPECT_FALSE(exists(published(2)));
    EXPECT_EQ(files::readAllBytes(site + twin(3)), files::encodeAnsi(second));
    EXPECT_EQ(text(twin(4)), third);
    EXPECT_TRUE(exists(published(4)));
    EXPECT_TRUE(Correzione_Links(2, 3, twin(1)));
    EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
    EXPECT_EQ(arrowsOf(twin(1)).second, twin(3));
    EXPECT_EQ(arrowsOf(published(3)).second, published(4));
    EXPECT_EQ(arrowsOf(twin(4)).first, twin(3));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

TEST_F(GroupInsertionTest, RemovePreviousNextArrowTakesOnlyTheArrowOfThePageBefore)
{
    threePages();
    struct Case {
        int open;     // the page open
        int previous; // the page that loses its next arrow, 0: none
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{2, 1}}) {
        SCOPED_TRACE(c.open);
        open(twin(c.open));
        const auto before = snapshot();
        const QString answer = Remove_Previous_Next_Arrow();
        if (c.previous == 0) {
            EXPECT_EQ(answer, QString());
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        EXPECT_EQ(answer, site + twin(c.previous));
        for (const QString &file : {twin(c.previous), published(c.previous)}) {
            const QString t = text(file);
            EXPECT_FALSE(t.contains(QStringLiteral("FRECCIAxDEX"))) << file.toStdString();
            EXPECT_EQ(t.count(QStringLiteral("<A"), Qt::CaseInsensitive), t.count(QStringLiteral("</A>"), Qt::CaseInsensitive));
        }
        // The rest of the page stays as it was: no "\B_" or "/B_" is shortened.
        if (c.previous == 2) {
            EXPECT_TRUE(text(twin(2)).contains(QStringLiteral("media/img/B_logo.gif")));
        }
        EXPECT_EQ(arrowsOf(twin(c.previous)).first, c.previous == 1 ? QString() : twin(c.previous - 1));
    }
}

TEST_F(GroupInsertionTest, ANextArrowPendingForTheLoadedPageIsPastedOnce)
{
    threePages();
    form.sPaginaSuccessiva = twin(3);
    open(QStringLiteral("§_4_Other.htm"));
    EXPECT_EQ(form.sPaginaSuccessiva, QString());
    HtmlElement a = form.DHTMLEdit1->DOM().getElementById(QStringLiteral("f_dex"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.href(), site + twin(3));
    // Consumed: the next load carries no arrow of its own.
    open(QStringLiteral("§_4_Other.htm"));
    EXPECT_TRUE(form.DHTMLEdit1->DOM().getElementById(QStringLiteral("f_dex")).isNull());
}

TEST_F(GroupInsertionTest, SavePageWithDialogWritesWhereTheUserChose)
{
    newWebsite();
    newPage(QStringLiteral("Łódź"));
    const QString page = form.DHTMLEdit1->DocumentHTML();
    ASSERT_TRUE(page.contains(QStringLiteral("&#321;"))) << page.left(400).toStdString();

    const QString copy = site + QStringLiteral("Kopia Łódź.htm");
    ui->answerOpenFile(copy);
    EXPECT_TRUE(Save_Page_With_Dialog());
    EXPECT_EQ(files::readAllText(copy), page);
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Łódź.htm"));

    // Cancelled: nothing is written and nothing is said.
    const auto before = snapshot();
    const qsizetype boxes = ui->boxTexts().size();
    EXPECT_FALSE(Save_Page_With_Dialog());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ui->boxTexts().size(), boxes);

    // A folder that is not there: the user is told.
    ui->answerOpenFile(site + QStringLiteral("No Folder\\Copy.htm"));
    EXPECT_FALSE(Save_Page_With_Dialog());
    EXPECT_EQ(ui->boxTexts().value(boxes), QStringLiteral("Error occurred in the saving of the page: Path not found."));
    EXPECT_EQ(snapshot(), before);
}

} // namespace
