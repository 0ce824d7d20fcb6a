/*
 * A fixture for the horizontal menu builder over a site named "Shop" by default. It writes a home
 * page and the pages Products, Books, Music, Contacts and Łódź, each under two file names, opens
 * Products, and puts two button pictures on the drive. Helpers queue answers for the page picker,
 * the external-link dialog and the item dialog by their object names, then press the builder's
 * buttons. designMenu fills four columns with a page link, sub-items, an outside address,
 * pictures, colours, a font and a height. createDesignedMenu runs it inside Menus > Create and
 * confirms the builder.
 */
#pragma once

#include "menu_fixture.h"

#include "links/frm_collegamento.h"
#include "links/frm_external_link.h"
#include "menus/frm_menu_orizzont.h"
#include "menus/frm_voce_menu.h"
#include "menus/menu_commands.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace veld::test {

// The builder over a website with pages to link to, the page "Products" open.
class MenuBuilderFixture : public MenuFixture {
protected:
    // The "§_4_" file of Products, which the constructor opens for editing.
    const QString products = site + QStringLiteral("§_4_Products.htm");

    explicit MenuBuilderFixture(const QString &siteName = QStringLiteral("Shop")) : MenuFixture(siteName)
    {
        // Each page is the same small document with CRLF line ends, its paragraph holding the
        // page's name.
        const QString body = QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<P>%1</P>\r\n</BODY></HTML>\r\n");
        page(site + QStringLiteral("çindex.htm"), body.arg(QStringLiteral("Home")));
        page(site + QStringLiteral("index.htm"), body.arg(QStringLiteral("Home")));
        // Every page is written both with the "§_4_" prefix and with the "_4_" prefix.
        for (const char *name : {"Products", "Books", "Music", "Contacts"}) {
            page(site + QStringLiteral("§_4_") + QLatin1String(name) + QStringLiteral(".htm"), body.arg(QLatin1String(name)));
            page(site + QStringLiteral("_4_") + QLatin1String(name) + QStringLiteral(".htm"), body.arg(QLatin1String(name)));
        }
        // A name outside Latin-1 tests the builder's handling of non-ASCII file names. Its
        // paragraph reads "Lodz".
        page(site + QStringLiteral("§_4_Łódź.htm"), body.arg(QStringLiteral("Lodz")));
        page(site + QStringLiteral("_4_Łódź.htm"), body.arg(QStringLiteral("Lodz")));
        open(products);
        // One 40x20 picture is saved as PNG twice, dark green then dark red, so the two button
        // files differ in content.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        drive.put(QStringLiteral("C:\\pics\\Button.png"), bytes);
        picture.fill(Qt::darkRed);
        bytes.clear();
        // A fresh buffer writes from the start of the cleared array. The first buffer is still
        // open and positioned after the first picture.
        QBuffer again(&bytes);
        again.open(QIODevice::WriteOnly);
        picture.save(&again, "PNG");
        drive.put(QStringLiteral("C:\\pics\\Button On.png"), bytes);
    }

    // The page picker: the user picks the page shown as name.
    void willPickPage(const QString &name)
    {
        ui->onModal(QStringLiteral("frm_collegamento"), [name](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            // The home page is listed as "HOME PAGE  ; [index]", with one space before the
            // semicolon. Every other page appears as its name followed by "  ;  [page]".
            const QString row = name == QStringLiteral("index") ? QStringLiteral("HOME PAGE  ; [index]")
                                                                : name + QStringLiteral("  ;  [page]");
            const auto rows = picker->Elenco->findItems(row, Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1) << name.toStdString();
            // A missing row rejects the picker instead of pressing OK with nothing selected.
            if (rows.isEmpty())
                return int(QDialog::Rejected);
            picker->Elenco->setCurrentItem(rows.first());
            picker->OKButton_Click();
            return picker->result();
        });
    }

    // The page picker's "External Link" with the address typed.
    void willPickAddress(const QString &address)
    {
        ui->onModal(QStringLiteral("frmExternalLink"), [address](QDialog *d) {
            auto *link = static_cast<frmExternalLink *>(d);
            link->txtLink->setText(address);
            link->OKButton_Click();
            return link->result();
        });
        // The picker is answered only by ticking External Link and running its click handler. No
        // OK is pressed, so the result returned is whatever that handler leaves.
        ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            picker->chkExternalLink->setChecked(true);
            picker->chkExternalLink_Click();
            return picker->result();
        });
    }

    // "Add" on column n: the item dialog picks the page and takes the caption.
    void addSubItem(frmMenuOrizzont &menu, int n, const QString &page, const QString &caption)
    {
        // The picker answer is queued inside this handler, just before the item dialog's
        // Collega_Click shows the picker.
        ui->onModal(QStringLiteral("frmVoceMenu"), [this, page, caption](QDialog *d) {
            auto *item = static_cast<frmVoceMenu *>(d);
            willPickPage(page);
            item->Collega_Click();
            // After linking, the caption field holds the picked page's name. The test then
            // overwrites it with the caption.
            EXPECT_EQ(item->txtVoceMenu->text(), page); // the page's name is proposed
            item->txtVoceMenu->setText(caption);
            item->cmdOk_Click();
            return item->result();
        });
        menu.cmdAdd_Click(n);
    }

    // Four buttons: a page, two with sub-items, an outside address; pictures, black menu colour, a font.
    void designMenu(frmMenuOrizzont &menu)
    {
        // Column 0 links straight to the home page. Columns 1 and 3 get two sub-items each, and
        // column 2 links to an outside address.
        menu.txtVoce[0]->setText(QStringLiteral("Home"));
        willPickPage(QStringLiteral("index"));
        menu.Collega_Click(0);
        menu.txtVoce[1]->setText(QStringLiteral("Shop"));
        addSubItem(menu, 1, QStringLiteral("Books"), QStringLiteral("Our books"));
        addSubItem(menu, 1, QStringLiteral("Music"), QStringLiteral("Music players"));
        menu.txtVoce[2]->setText(QStringLiteral("Partner"));
        willPickAddress(QStringLiteral("www.example.org/shop"));
        menu.Collega_Click(2);
        menu.txtVoce[3]->setText(QStringLiteral("Info"));
        addSubItem(menu, 3, QStringLiteral("Contacts"), QStringLiteral("Contacts"));
        addSubItem(menu, 3, QStringLiteral("Łódź"), QStringLiteral("Łódź office"));
        // Each file and colour answer is queued before the button that asks for it. Check2 takes
        // the normal picture and Check3 the "On" picture.
        ui->answerOpenFile(QStringLiteral("C:\\pics\\Button.png"));
        menu.Check2_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\Button On.png"));
        menu.Check3_Click();
        ui->answerColor(QColor(Qt::black));
        menu.cmdColour_Click(frmMenuOrizzont::Normal);
        ui->answerColor(QColor(0x12, 0x34, 0x56));
        menu.cmdColour_Click(frmMenuOrizzont::TextColor);
        // The italic 12-point font is the answer to the font dialog opened by cmdFont_Click.
        QFont font(QStringLiteral("DejaVu Sans"), 12);
        font.setItalic(true);
        ui->answerFont(font);
        menu.cmdFont_Click();
        menu.txtHeight->setText(QStringLiteral("26"));
    }

    // Menus > Create: the builder designed as above and confirmed.
    void createDesignedMenu()
    {
        // The whole design runs while the builder is modal. Its result, after OK, becomes the
        // dialog's answer to Menus > Create.
        ui->onModal(QStringLiteral("frmMenuOrizzont"), [this](QDialog *d) {
            auto *menu = static_cast<frmMenuOrizzont *>(d);
            designMenu(*menu);
            menu->OKButton_Click();
            return menu->result();
        });
        mnu_crea_menu_Click();
    }
};

} // namespace veld::test
