#pragma once

#include "editor/page_fixture.h"
#include "elements/picture_chooser.h"

#include "common/shared_state.h"
#include "elements/frm_area.h"
#include "elements/frm_bottone.h"
#include "elements/frm_doppia_immagine.h"
#include "elements/frm_inserisci_imm.h"
#include "links/frm_collegamento.h"
#include "platform/files/drive_map.h"

#include <QBuffer>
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
        for (const char *name : {"print.gif", "printon.gif", "a_rett.gif", "a_rett_on.gif", "a_ova.gif", "a_ova_on.gif"})
            drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("§_4_Next.htm"), QStringLiteral("<HTML><BODY><P>Next</P></BODY></HTML>"));
        page(products, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n"
                                      "<DIV style=\"Z-INDEX: 12000; LEFT: 500px; WIDTH: 100px; POSITION: absolute; "
                                      "TOP: 400px; HEIGHT: 50px\">Our products</DIV>\r\n</BODY></HTML>\r\n"));
        open(products);
        putPicture(QStringLiteral("C:\\pics\\Red Photo.png"), 64, 48, Qt::red, "PNG");
        // Qt writes no GIF: the print button's picture (32 x 32) stands in.
        drive.put(QStringLiteral("C:\\pics\\blue.gif"), dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/print.gif")));
        putPicture(QStringLiteral("C:\\pics\\green.jpg"), 30, 30, Qt::green, "JPEG");
    }

    static QByteArray dataFile(const QString &relative)
    {
        QFile f(QStringLiteral(VELD_SOURCE_DIR "/data/") + relative);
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
        image.save(&buffer, format);
        drive.put(path, bytes);
    }

    QString html() const { return form.DHTMLEdit1->DocumentHTML(); }

    // The files of the website's picture folder.
    QStringList sitePictures() const
    {
        return QDir(drive.host(img)).entryList(QDir::Files, QDir::Name);
    }

    // The user picks the page "Next" in the page picker.
    void pickNextPage()
    {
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
};

} // namespace veld::test
