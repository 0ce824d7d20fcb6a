/*
 * Tests interface models, the "_§_N_name_card.htm" files: how their numbers are read, which ones
 * may be deleted, saving one from the open page, making a new page from it, and deleting it. The
 * fixture installs a handler for the model chooser Frm_Selezione_Iniziale. It records the listed
 * items into listed and picks the row equal to chooseModel, or cancels when no row matches. Each
 * test sets names (the names the scripted prompts answer with) and chooseModel before calling the
 * menu commands.
 */
#include "page_ops_fixture.h"

#include "pages/frm_elimina_modello.h"
#include "pages/page_commands.h"
#include "websites/close_website.h"

#include <QListWidget>

using namespace veld;

namespace {

// The number is read from right after "_§_". A leading "§" without "_", a double underscore, or no
// "_§_" at all gives -1.
TEST(InterfaceModelNames, NumberAndDeletableList)
{
    const std::pair<const char *, int> numbers[] = {
        {"_§_1_card.htm", 1}, {"_§_5_Shop_card.htm", 5}, {"_§_12_card.htm", 12},
        {"Standard_Interface_card.htm", -1}, {"_§__5_card.htm", -1}, {"§_4_Products.htm", -1},
    };
    for (const auto &[name, number] : numbers)
        EXPECT_EQ(modelFileNumber(QString::fromUtf8(name)), number) << name;

    // The expected rows show which entries are left out: numbers 1 to 3, the two "..._Interface"
    // models and the ordinary page. They also show that a file with nothing after its number is
    // listed as "N_Interfaccia N_", and that rows sort as text, so "004" < "07" < "10" < "9".
    const QStringList names = {
        QStringLiteral("_§_1_card.htm"),  QStringLiteral("_§_2_card.htm"),
        QStringLiteral("_§_3_Old_card.htm"), QStringLiteral("_§_9_Shop_card.htm"),
        QStringLiteral("_§_10_card.htm"), QStringLiteral("_§_4_Standard_Interface_card.htm"),
        QStringLiteral("_§_5_Store_Interface_card.htm"), QStringLiteral("§_4_Products.htm"),
        QStringLiteral("_§_004_Shop_card.htm"), QStringLiteral("_§_07_card.htm"),
    };
    QStringList items, files;
    for (const ModelRow &row : deletableModels(names)) {
        items << row.item;
        files << row.file;
    }
    // Numbers are shown as the file names write them.
    EXPECT_EQ(items, QStringList({QStringLiteral("004_Shop"), QStringLiteral("07_Interfaccia 07_"),
                                  QStringLiteral("10_Interfaccia 10_"), QStringLiteral("9_Shop")}));
    EXPECT_EQ(files, QStringList({QStringLiteral("_§_004_Shop_card.htm"), QStringLiteral("_§_07_card.htm"),
                                  QStringLiteral("_§_10_card.htm"), QStringLiteral("_§_9_Shop_card.htm")}));
}

class InterfaceModelTest : public test::PageOpsFixture {
protected:
    QString chooseModel; // the item the model chooser takes
    QStringList listed;  // what the chooser or the delete dialog listed

    InterfaceModelTest()
    {
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [this](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            listed.clear();
            for (int i = 0; i < chooser->Elenco->count(); ++i)
                listed << chooser->Elenco->item(i)->text();
            // An exact text match is required. When nothing matches, the chooser is cancelled,
            // which makes New Page refuse.
            const auto rows = chooser->Elenco->findItems(chooseModel, Qt::MatchExactly);
            if (rows.isEmpty()) {
                chooser->Annulla_Click();
                return int(QDialog::Rejected);
            }
            chooser->Elenco->setCurrentItem(rows.first());
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(InterfaceModelTest, SaveAModelMakeAPageFromItAndDeleteIt)
{
    newWebsite();
    newPage(QStringLiteral("Products"));
    QString page = text(QStringLiteral("§_4_Products.htm"));
    page.replace(QStringLiteral("</BODY>"), QStringLiteral("<P>Our own layout</P></BODY>"));
    put(QStringLiteral("§_4_Products.htm"), page);
    form.DHTMLEdit1->LoadDocument(site + QStringLiteral("§_4_Products.htm"));
    QCoreApplication::processEvents();

    // Cancel saves no model (the page itself was saved).
    names.clear();
    // With names empty, the name prompt is cancelled: no model is made and the highest number
    // stays at 2. The saved model below then gets number 4.
    salva_modello_Click();
    EXPECT_EQ(Last_Model_Number(), 2);

    names = {QStringLiteral("Shop")};
    salva_modello_Click();
    ASSERT_TRUE(exists(QStringLiteral("_§_4_Shop_card.htm")));
    EXPECT_TRUE(text(QStringLiteral("_§_4_Shop_card.htm")).contains(QStringLiteral("Our own layout")));
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
    EXPECT_EQ(Last_Model_Number(), 4);

    // New Page offers it and makes a page from it.
    chooseModel = QStringLiteral("4_Shop");
    names = {QStringLiteral("Gallery")};
    Nuova_Vid_M_Click();
    EXPECT_TRUE(listed.contains(QStringLiteral("4_Shop")));
    ASSERT_TRUE(exists(QStringLiteral("§_4_Gallery.htm")));
    EXPECT_TRUE(text(QStringLiteral("§_4_Gallery.htm")).contains(QStringLiteral("Our own layout")));

    // The next model takes the next number; File > Delete Interface Model lists both.
    names = {QStringLiteral("Plain")};
    salva_modello_Click();
    EXPECT_TRUE(exists(QStringLiteral("_§_5_Plain_card.htm")));
    QString deleted;
    ui->onModal(QStringLiteral("Frm_Elimina_Modello"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Elimina_Modello *>(d);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete Interface Model"));
        listed.clear();
        for (int i = 0; i < dialog->Elenco->count(); ++i)
            listed << dialog->Elenco->item(i)->text();
        // Row 0 is "4_Shop" because the rows are sorted.
        dialog->Elenco->setCurrentRow(0);
        deleted = dialog->Elenco->currentItem()->text();
        ui->answer(mb::Yes);
        dialog->Ok_Click();
        return dialog->result();
    });
    mnu_elimina_modello_Click();
    EXPECT_EQ(listed, QStringList({QStringLiteral("4_Shop"), QStringLiteral("5_Plain")}));
    EXPECT_EQ(deleted, QStringLiteral("4_Shop"));
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Are you sure you want to definitely delete\r\nthe model 4_Shop?"));
    EXPECT_FALSE(exists(QStringLiteral("_§_4_Shop_card.htm")));
    EXPECT_TRUE(exists(QStringLiteral("_§_5_Plain_card.htm")));
    // Model 1 is never listed for deletion, so it is untouched.
    EXPECT_TRUE(exists(QStringLiteral("_§_1_card.htm")));
}

// After a No answer nothing changes, and Last_Model_Number reports the highest number on disk, 7.
// With no models left, Ok on the empty list only warns.
TEST_F(InterfaceModelTest, NoOrAnEmptyListDeletesNothing)
{
    newWebsite();
    put(QStringLiteral("_§_7_card.htm"));
    const auto before = snapshot();
    ui->onModal(QStringLiteral("Frm_Elimina_Modello"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Elimina_Modello *>(d);
        // With a single model, the dialog already has it selected, so currentItem is not null.
        EXPECT_EQ(dialog->Elenco->currentItem()->text(), QStringLiteral("7_Interfaccia 7_"));
        ui->answer(mb::No);
        dialog->Ok_Click();
        return dialog->result();
    });
    mnu_elimina_modello_Click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Last_Model_Number(), 7);

    files::deleteFile(site + QStringLiteral("_§_7_card.htm"));
    ui->onModal(QStringLiteral("Frm_Elimina_Modello"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Elimina_Modello *>(d);
        EXPECT_EQ(dialog->Elenco->count(), 0);
        dialog->Ok_Click();
        return dialog->result();
    });
    mnu_elimina_modello_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Select a Model!"));
}

} // namespace
