#pragma once

#include "common/folder_ops.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/frm_tree.h"
#include "pages/page_creation.h"
#include "pages/site_tree.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QEvent>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace veld::test {

// A main window over a fresh drive with the install tree laid out, the user
// and the shell scripted, and an empty website folder "Shop".
class SiteFixture : public ::testing::Test {
protected:
    TempDrive drive;
    ScopedScriptedUi ui;
    ScopedFakeShell shell;
    MainForm form;
    const QString site = Install_Root + QStringLiteral("Shop\\");

    SiteFixture()
    {
        drive.installTree();
        drive.createSettingsKey();
        setEndProgramHook([] {});
        files::makeFolder(site);
        sPercorsoSito = site;
        form.Titolo->setText(QStringLiteral("Shop"));
        bPaginaSlide = false;
    }
    ~SiteFixture() override
    {
        setEndProgramHook({});
        if (frmTree::isLoaded())
            frmTree::unload();
        if (Frm_Selezione_Iniziale::isLoaded())
            Frm_Selezione_Iniziale::unloadNow();
        // Windows that unloaded themselves go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The website as New Website leaves it: the system files and the home page.
    void newWebsite()
    {
        QString source = Vantomar_System;
        QString target = site;
        ASSERT_TRUE(Copy_Website_Folder(source, target, false, true));
        NUOVA_VIDEATA(false, QStringLiteral("_çMenu.htm"), false, true);
        ASSERT_TRUE(bConferma);
    }

    void put(const QString &name, const QString &text = QStringLiteral("<HTML><BODY></BODY></HTML>"))
    {
        drive.putText(site + name, text);
    }
    bool exists(const QString &name) const { return files::fileExists(site + name); }
    QString text(const QString &name) const { return files::readAllText(site + name); }
    QString openPage() const { return form.DHTMLEdit1->CurrentDocumentPath(); }
    // Every file of the website (recursively, hidden ones too) with its bytes:
    // "the website as it was" compares two of these.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> all;
        const QString root = drive.host(site);
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            all.insert(QDir(root).relativeFilePath(path), f.readAll());
        }
        return all;
    }
    // The files of two snapshots that differ (made, removed or changed), for
    // a failure that says which.
    static QStringList changedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
    {
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (after.value(it.key(), QByteArray("\0missing")) != it.value())
                changed << it.key();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                changed << it.key();
        return changed;
    }
    // The text of the last message box, or a note that none was shown (a
    // command that stopped saying nothing fails the check instead of the program).
    QString lastBox() const
    {
        const QStringList texts = ui->boxTexts();
        return texts.isEmpty() ? QStringLiteral("(no message box was shown)") : texts.last();
    }
};

// The children of a tree's root as "key=text" lines, in order.
inline QStringList treePages(const QTreeWidget *tree)
{
    QStringList pages;
    if (tree->topLevelItemCount() == 0)
        return pages;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem *node = root->child(i);
        pages << treeNodeKey(node) + QStringLiteral("=") + node->text(0);
    }
    return pages;
}

} // namespace veld::test
