#pragma once

#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace veld::test {

// A main window over a website "Shop" on a fresh drive, with the user and the
// shell scripted and the program's end recorded instead of done.
class PageFixture : public ::testing::Test {
protected:
    TempDrive drive;
    ScopedScriptedUi ui;
    ScopedFakeShell shell;
    MainForm form;
    int endRequests = 0;
    const QString siteName;
    const QString site;

    explicit PageFixture(const QString &name = QStringLiteral("Shop"))
        : siteName(name), site(Install_Root + name + u'\\')
    {
        drive.createSettingsKey();
        setEndProgramHook([this] { ++endRequests; });
        sPercorsoSito = site;
        form.Titolo->setText(siteName);
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(site);
    }
    ~PageFixture() override { setEndProgramHook({}); }

    // A page file written as the editor stores text (Windows-1252, bytes as given).
    void page(const QString &path, const QString &html) { drive.putText(path, html); }

    // Loads a page file into the editing surface.
    void open(const QString &path)
    {
        ASSERT_EQ(form.DHTMLEdit1->LoadDocument(path), 0u) << path.toStdString();
    }

    // Every file under the drive with its bytes: "nothing was written" compares two of these.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(drive.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QStringLiteral("registry.ini")))
                continue;
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            all.insert(file, f.readAll());
        }
        return all;
    }

    QString text(const QString &path) const { return files::decodeAnsi(drive.bytes(path)); }
};

} // namespace veld::test
