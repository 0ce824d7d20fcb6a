/*
 * Builds on PageFixture a website "Shop" whose pages, system button pictures and outside pictures
 * all live on the test drive, then opens Products in the editing surface. Helpers register
 * scripted answers for modal dialogs through ui->onModal before the menu command that shows them.
 * insertButtonsAreaAndImages runs every Insert command in turn. A single button-dialog handler
 * reads buttonKind each time it is shown, so each pass of the loop makes a different kind of
 * button.
 */
#pragma once

#include "editor/page_fixture.h"
#include "elements/picture_chooser.h"

#include "common/shared_state.h"
#include "elements/frm_area.h"
#include "elements/frm_bottone.h"
#include "elements/frm_doppia_immagine.h"
#include "elements/frm_inserisci_imm.h"
#include "elements/image_inserts.h"
#include "links/frm_collegamento.h"
#include "platform/files/drive_map.h"

#include <QBuffer>
#include <QLineEdit>
#include <QRadioButton>
#include <QImage>
#include <QListWidget>

namespace veld::test {

// A website "Shop" with the system pictures, a page "Products" open in the
// editing surface holding one element at Z-INDEX 12000, a page "Next" to link
// to, and pictures to choose outside the website.
class ElementsFixture : public PageFixture {
protected:
    const QString products = site + QStringLiteral("§_4_Products.htm");
    const QString img = site + QStringLiteral("media\\img\\");

    explicit ElementsFixture(const QString &siteName = QStringLiteral("Shop")) : PageFixture(siteName)
    {
        files::makeFolder(site + QStringLiteral("media"));
        files::makeFolder(img);
        files::makeFolder(Vantomar_System);
        files::makeFolder(Vantomar_System + QStringLiteral("media"));
        files::makeFolder(Vantomar_System + QStringLiteral("media\\img"));
        // The six system button pictures are copied from the test data folder onto the drive, so
        // inserts that copy them into the website find real files.
        for (const char *name : {"print.gif", "printon.gif", "a_rett.gif", "a_rett_on.gif", "a_ova.gif", "a_ova_on.gif"})
            drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("§_4_Next.htm"), QStringLiteral("<HTML><BODY><P>Next</P></BODY></HTML>"));
        // Products holds one positioned DIV at LEFT 500 and TOP 400. Later tests check that "LEFT:
        // 500px" survives every rewrite of the page.
        page(products, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n"
                                      "<DIV style=\"Z-INDEX: 12000; LEFT: 500px; WIDTH: 100px; POSITION: absolute; "
                                      "TOP: 400px; HEIGHT: 50px\">Our products</DIV>\r\n</BODY></HTML>\r\n"));
        open(products);
        // The outside pictures measure 64 x 48, 32 x 32 and 30 x 30. The geometry tests rely on
        // the 64 x 48 size for the proportional resize.
        putPicture(QStringLiteral("C:\\pics\\Red Photo.png"), 64, 48, Qt::red, "PNG");
        // Qt writes no GIF: the print button's picture (32 x 32) stands in.
        drive.put(QStringLiteral("C:\\pics\\blue.gif"), dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/print.gif")));
        putPicture(QStringLiteral("C:\\pics\\green.jpg"), 30, 30, Qt::green, "JPEG");
    }

    static QByteArray dataFile(const QString &relative)
    {
        QFile f(QStringLiteral(VELD_SOURCE_DIR "/data/") + relative);
        // This is EXPECT, not ASSERT: a missing data file fails the test but still returns an
        // empty array, which is then stored as an empty file.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
        return f.readAll();
    }

    void putPicture(const QString &path, int w, int h, QColor colour, const char *format)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded into memory and stored through the drive, so the picture exists
        // only on the test drive.
        image.save(&buffer, format);
        drive.put(path, bytes);
    }

    QString html() const { return form.DHTMLEdit1->DocumentHTML(); }

    // The files of the website's picture folder.
    QStringList sitePictures() const
    {
        // drive.host maps the website's backslashed picture folder to the host folder, so that it
        // can be listed.
        return QDir(drive.host(img)).entryList(QDir::Files, QDir::Name);
    }

    // The user picks the page "Next" in the page picker.
    void pickNextPage()
    {
        // The picker must show exactly one row with this text. If it shows none, OK is still
        // clicked with nothing selected.
        ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            const auto rows = picker->Elenco->findItems(QStringLiteral("Next  ;  [page]"), Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1);
            if (!rows.isEmpty())
                picker->Elenco->setCurrentItem(rows.first());
            picker->OKButton_Click();
            return int(QDialog::Accepted);
        });
    }

    // The picture chooser: the user selects the file and confirms.
    void choosePicture(const QString &path) { test::choosePictureFile(ui, path); }

    // The three kinds of active button (with the caption, without name, the
    // print button) leading to "Next", the interactive area, the double image
    // and the active image, each through its Insert command.
    void insertButtonsAreaAndImages(const QString &caption)
    {
        pickNextPage();
        // The handler captures this so that it reads buttonKind at the moment the dialog shows.
        // Kind 2 picks Option3 and confirms at once, with no pictures or link. Kinds 0 and 1 both
        // get blue.gif and green.jpg and a link, and only kind 0 gets the caption.
        ui->onModal(QStringLiteral("frm_bottone"), [this, caption](QDialog *d) {
            auto *b = static_cast<frm_bottone *>(d);
            if (buttonKind == 1) {
                b->option_senza_nome->setChecked(true);
                b->option_senza_nome_Click();
            } else if (buttonKind == 2) {
                b->Option3->setChecked(true);
                b->Option3_Click();
                b->OKButton_Click();
                return b->result();
            }
            // Each answer is set just before the Check click that asks for a file, so that click
            // receives it.
            ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
            b->Check2_Click();
            ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
            b->Check3_Click();
            b->Collega_Click();
            if (buttonKind == 0)
                b->Nome_Tasto->setText(caption);
            b->OKButton_Click();
            return b->result();
        });
        // The button command runs three times. bConferma must be set after each run, and a failure
        // prints the kind and the texts of every box shown.
        for (buttonKind = 0; buttonKind < 3; ++buttonKind) {
            mnu_ins_pulsante_Click();
            ASSERT_TRUE(bConferma) << buttonKind << ui->boxTexts().join(u'|').toStdString();
        }

        ui->onModal(QStringLiteral("frm_area"), [](QDialog *d) {
            auto *a = static_cast<frm_area *>(d);
            a->Ovale_Click();
            a->Collega_Click();
            a->OKButton_Click();
            return a->result();
        });
        Ins_Mapp_Click();
        ui->onModal(QStringLiteral("frm_Doppia_Immagine"), [this](QDialog *d) {
            auto *di = static_cast<frm_Doppia_Immagine *>(d);
            ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
            di->chkImmagine1_Click();
            ui->answerOpenFile(QStringLiteral("C:\\pics\\Red Photo.png"));
            di->chkImmagine2_Click();
            // The same handler serves the double image and the interactive image. Only the
            // interactive one is linked to a page.
            if (di->Interattiva)
                di->Collega_Click();
            di->OKButton_Click();
            return di->result();
        });
        mnu_doppia_immagine_Click();
        mnu_immagine_interattiva_Click();
    }

    // The system folder's scripts that inserts copy into a website.
    void putSystemScripts(const QStringList &names)
    {
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        for (const QString &name : names)
            drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name,
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/") + name));
    }

    // Set by the loop above and read by the button-dialog handler: 0 is the captioned button, 1
    // the one without a name, 2 the print button.
    int buttonKind = 0;
};

} // namespace veld::test
