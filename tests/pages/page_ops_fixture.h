#pragma once

#include "site_fixture.h"

#include "editor/page_save.h"
#include "links/frm_collegamento.h"
#include "pages/frm_cancella_imm.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/page_groups.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>

namespace veld::test {

// A website driven through the page commands: the name dialog answers from
// `names`, the model chooser takes the first model, the page picker chooses
// `pick` (a file name), the link offer is declined and the file deletion
// dialog is counted.
class PageOpsFixture : public SiteFixture {
protected:
    QStringList names;
    QString pick;
    int fileDialogs = 0;

    PageOpsFixture()
    {
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            if (names.isEmpty()) {
                dialog->CancelButton_Click();
                return int(QDialog::Rejected);
            }
            dialog->Text1->setText(names.takeFirst());
            dialog->OKButton_Click();
            // A refused name leaves the dialog open: the user gives up.
            if (dialog->result() != QDialog::Accepted)
                dialog->CancelButton_Click();
            return dialog->result();
        });
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            if (chooser->Elenco->count() == 0) {
                chooser->Annulla_Click();
                return int(QDialog::Rejected);
            }
            chooser->Elenco->setCurrentRow(0);
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("frm_collegamento"), [this](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            const int row = picker->Elenco_Reale.indexOf(pick);
            if (row < 0) {
                ADD_FAILURE() << "not offered by the picker: " << pick.toStdString();
                picker->CancelButton_Click();
                return int(QDialog::Rejected);
            }
            picker->Elenco->setCurrentRow(row);
            picker->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("frm_Messaggio"), [](QDialog *d) {
            static_cast<frm_Messaggio *>(d)->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
        ui->onModal(QStringLiteral("Frm_Cancella_Imm"), [this](QDialog *) {
            ++fileDialogs;
            return int(QDialog::Rejected);
        });
    }

    // A new page from the standard model, open afterwards.
    void newPage(const QString &name)
    {
        names = {name};
        NUOVA_VIDEATA(true, QStringLiteral("_§_1_card.htm"), false, false);
        ASSERT_TRUE(bConferma) << name.toStdString();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Salvataggio_Doc_Cor());
    }

    // Adds follow-on pages to the open page, each saved with its arrows.
    void addPages(int count)
    {
        // Follow-on pages are made from the website's own interface models.
        if (!exists(QStringLiteral("_§_4_Plain_card.htm")))
            files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));
        for (int i = 0; i < count; ++i) {
            const QString before = openPage();
            Add_Group_Page(true);
            QCoreApplication::processEvents();
            ASSERT_NE(openPage().toStdString(), before.toStdString())
                << "no page added; boxes: " << ui->boxTexts().join(QStringLiteral(" | ")).toStdString()
                << " modals: " << ui->modals().join(QStringLiteral(",")).toStdString();
            ASSERT_TRUE(Salvataggio_Doc_Cor());
        }
    }

    // Every href and src of the website's published copies that names a file
    // (no web address, mail or script), with the files it fails to find.
    QStringList brokenLinks() const
    {
        QStringList broken;
        static const QRegularExpression attr(
            QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
        for (const QString &name : files::list(site)) {
            // Published copies: no editing marker, no blank page.
            if (!name.endsWith(QStringLiteral(".htm")) || name.contains(QStringLiteral("§"))
                || name.contains(QStringLiteral("ç")) || name.contains(QStringLiteral("vuota")))
                continue;
            const QString page = text(name);
            for (auto m = attr.globalMatch(page); m.hasNext();) {
                QString value = m.next().captured(1);
                if (value.isEmpty() || value.contains(QLatin1Char(':')) || value.startsWith(QLatin1Char('#')))
                    continue;
                QString decoded;
                qsizetype done = 0;
                for (auto e = entity.globalMatch(value); e.hasNext();) {
                    const auto em = e.next();
                    decoded += value.mid(done, em.capturedStart() - done);
                    const char32_t c = em.captured(1).toUInt();
                    decoded += QString::fromUcs4(&c, 1);
                    done = em.capturedEnd();
                }
                decoded += value.mid(done);
                decoded.replace(QLatin1Char('/'), QLatin1Char('\\'));
                const QString target = decoded.startsWith(QStringLiteral("..\\"))
                    ? Install_Root + decoded.mid(3)
                    : site + decoded;
                if (!files::fileExists(target))
                    broken << name + QStringLiteral(" -> ") + value;
            }
        }
        return broken;
    }
};

} // namespace veld::test
