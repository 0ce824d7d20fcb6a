/*
 * Tests the commands that reach the page only when called directly: the offer component, the
 * interface image and the movie text. It also tests withOfferComponent on its own.
 * UnreachedInsertTest opens an offer page with two forms, and each test checks the editor, the
 * page file, the published copy and a file snapshot. The refusals with no form, a read-only file
 * or no page open must show a box and leave every file as it was.
 */
#include "inserts_fixture.h"

#include "elements/image_inserts.h"
#include "elements/media_inserts.h"
#include "elements/positioned_elements.h"

#include <QAction>
#include <QMenu>

using namespace veld;

namespace {

TEST(OfferComponent, GoesRightBeforeTheFirstFormEnd)
{
    // The component goes in front of the "<BR></FORM>" that ends the first form, and any later
    // form is untouched.
    const QString c = QStringLiteral("[C]");
    EXPECT_EQ(withOfferComponent(QStringLiteral("<P>a</P><BR></FORM><BR></FORM>"), c),
              QStringLiteral("<P>a</P>[C]<BR></FORM><BR></FORM>"));
    EXPECT_EQ(withOfferComponent(QStringLiteral("<BR></FORM>"), c), QStringLiteral("[C]<BR></FORM>"));
    // Nothing to put it into.
    EXPECT_EQ(withOfferComponent(QStringLiteral("<FORM><BR>\r\n</FORM>"), c), QString());
    EXPECT_EQ(withOfferComponent(QString(), c), QString());
}

class UnreachedInsertTest : public test::InsertsFixture {
protected:
    const QString offer = site + QStringLiteral("§_4_Offer.htm");

    void openOffer()
    {
        // Two forms, the first named "ordine", so the test can see which form takes the component.
        page(offer, QStringLiteral("<HTML><BODY>\r\n<FORM name=ordine><P>Our offer</P><BR></FORM>\r\n"
                                   "<FORM name=altro><P>Other</P><BR></FORM>\r\n</BODY></HTML>\r\n"));
        open(offer);
    }
};

TEST_F(UnreachedInsertTest, OfferComponentJoinsTheFirstFormOfThePage)
{
    // The main window holds the template; its menu item is never shown.
    EXPECT_EQ(form.TAG_CHECK, kTagCheck);
    // The template holds nine CRLF line breaks.
    EXPECT_EQ(form.TAG_CHECK.count(QStringLiteral("\r\n")), 9);
    EXPECT_FALSE(form.dati_offerta->menuAction()->isVisible());

    openOffer();
    form.Agg_Comp->trigger();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    // In the file and in the page loaded again: one check box, in the first form.
    const QString twin = text(offer);
    // Counts both the bare and the quoted spelling of the name, since either may be written.
    EXPECT_EQ(twin.count(QStringLiteral("name=CHECK")) + twin.count(QStringLiteral("name=\"CHECK\"")), 1) << twin.toStdString();
    const qsizetype box = twin.indexOf(QStringLiteral("CHECK"));
    EXPECT_LT(twin.indexOf(QStringLiteral("Our offer")), box);
    EXPECT_LT(box, twin.indexOf(QStringLiteral("</FORM>"), Qt::CaseInsensitive));
    const auto boxes = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("CHECK"));
    ASSERT_EQ(boxes.size(), 1);
    const auto prices = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("importo"));
    ASSERT_EQ(prices.size(), 1);
    HtmlElement holder = boxes.first().parentElement();
    // Climbs from the check box to the nearest enclosing FORM.
    while (!holder.isNull() && holder.tagName().compare(QStringLiteral("FORM"), Qt::CaseInsensitive) != 0)
        holder = holder.parentElement();
    ASSERT_FALSE(holder.isNull());
    EXPECT_EQ(holder.getAttribute(QStringLiteral("name")), QStringLiteral("ordine"));
    EXPECT_TRUE(form.surfaceVisible());
    // The published copy follows.
    EXPECT_TRUE(text(site + QStringLiteral("_4_Offer.htm")).contains(QStringLiteral("importo")));
}

TEST_F(UnreachedInsertTest, OfferComponentRefusalsChangeNothing)
{
    // A page without a form.
    auto files = snapshot();
    Agg_Comp_Click();
    EXPECT_EQ(ui->boxTexts(), QStringList{kNoOfferFormMessage});
    EXPECT_EQ(snapshot(), files);

    // A page file that cannot be written: told, and the page stays as it was.
    openOffer();
    const QString before = html();
    // A read-only page file makes the command's write fail.
    files::setReadOnly(offer);
    files = snapshot();
    Agg_Comp_Click();
    // Two boxes: one from the earlier no-form refusal and one from the failed write.
    ASSERT_EQ(ui->boxes().size(), 2);
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The page could not be changed: ") + offer))
        << ui->boxTexts().last().toStdString();
    EXPECT_EQ(snapshot(), files);
    EXPECT_EQ(html(), before);
    // Clears the read-only mark set above.
    files::setArchiveOnly(offer);
}

TEST_F(UnreachedInsertTest, InterfaceImageIsANamelessPictureInTheCorner)
{
    ui->answerOpenFile(QStringLiteral("C:\\pics\\Red Photo.png"));
    Insert_Interface_Image();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_EQ(ui->fileRequests().size(), 1);
    EXPECT_EQ(ui->fileRequests().first().title, QStringLiteral("Select Image"));
    // The copy's name is lower-cased with blanks turned into hyphens ("Red Photo.png" becomes
    // "red-photo.png").
    EXPECT_EQ(sitePictures(), QStringList{QStringLiteral("red-photo.png")});
    const QString picture = tagWith(html(), QStringLiteral("red-photo.png"));
    EXPECT_TRUE(picture.contains(QStringLiteral("src=\"") + img + QStringLiteral("red-photo.png\""))) << picture.toStdString();
    EXPECT_TRUE(picture.contains(QStringLiteral("Z-INDEX: 1; LEFT: 0px; POSITION: absolute; TOP: 0px")))
        << picture.toStdString();
    EXPECT_FALSE(picture.contains(QStringLiteral("name=")));
    EXPECT_GT(html().indexOf(QStringLiteral("red-photo.png")), html().indexOf(QStringLiteral("Our products")));

    // Cancelled, or a file that is no picture: nothing is copied or pasted.
    const QString page = html();
    const auto files = snapshot();
    ui->answerOpenFile(QString());
    Insert_Interface_Image();
    // A .png file that holds text rather than a picture.
    drive.put(QStringLiteral("C:\\pics\\notes.png"), QByteArray("just text"));
    const auto withNotes = snapshot();
    ui->answerOpenFile(QStringLiteral("C:\\pics\\notes.png"));
    Insert_Interface_Image();
    // Only one box, for the file that is not a picture; the cancelled choice shows none.
    EXPECT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(html(), page);
    EXPECT_EQ(snapshot(), withNotes);
    // The only change on disk is the notes file the test itself wrote.
    EXPECT_EQ(withNotes.size(), files.size() + 1);
}

TEST_F(UnreachedInsertTest, MovieTextGoesToTheCursorWithTheFilmCopied)
{
    HtmlElement text = form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("DIV")).first();
    // Collapses the range to the end of the first DIV's text and selects it, placing the caret
    // there.
    TextRange caret = text.createTextRange();
    caret.collapse(false);
    caret.select();
    ui->answerOpenFile(QStringLiteral("C:\\files\\clip.avi"));
    Insert_Movie_Text();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_EQ(filesIn(video()), QStringList{QStringLiteral("clip.avi")});
    // The movie text lands right after "Our products", at the caret.
    EXPECT_TRUE(text.innerText().startsWith(QStringLiteral("Our productsautoplay=\"true\"scale=\"TOFIT\"")))
        << text.innerText().toStdString();

    // An element selected as a whole: no place in the text, nothing copied.
    ASSERT_TRUE(form.DHTMLEdit1->selectElement(text));
    const QString page = html();
    const auto files = snapshot();
    Insert_Movie_Text();
    EXPECT_EQ(ui->boxTexts(), QStringList{kNoTextPlaceMessage});
    // The refusal comes before any file dialog, so only the earlier request is recorded.
    EXPECT_TRUE(ui->fileRequests().size() == 1);
    // Cancelled: nothing either.
    form.DHTMLEdit1->clearSelection();
    ui->answerOpenFile(QString());
    Insert_Movie_Text();
    EXPECT_EQ(html(), page);
    EXPECT_EQ(snapshot(), files);
}

TEST_F(UnreachedInsertTest, WithoutAPageTheyTellAndChangeNothing)
{
    MainForm other; // a fresh window: its surface holds no page
    const auto files = snapshot();
    // Each of the three commands is run once with no page open.
    for (void (*command)() : {Agg_Comp_Click, Insert_Interface_Image, Insert_Movie_Text})
        command();
    EXPECT_EQ(ui->boxTexts(), QStringList(3, kNoPageOpenMessage));
    EXPECT_TRUE(ui->fileRequests().isEmpty());
    EXPECT_EQ(snapshot(), files);
}

} // namespace
