#pragma once

// What the benchmarks share: a drive root of their own holding the program
// folder and one empty website folder, one generated website per size kept for
// the whole run, and a main that runs them offscreen.
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace veld::bench {

// A temporary drive root with C:\Vantomar_Folder\Vantomar\<site>\ made; the
// generated website goes into `folder`.
struct BenchDrive {
    QTemporaryDir root;
    QString folder;

    explicit BenchDrive(const QString &site)
    {
        drives::setDriveRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("C"));
        folder = Install_Root + site + QLatin1Char('\\');
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(folder);
    }
};

// The website of that size, made on first use; its drive root and folder
// become the current ones.
template <class Site>
Site &cachedSite(int size)
{
    static std::map<int, std::unique_ptr<Site>> sites;
    auto &site = sites[size];
    if (!site)
        site = std::make_unique<Site>(size);
    drives::setDriveRoot(site->root.path());
    sPercorsoSito = site->folder;
    return *site;
}

inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    veld::installQtUi();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace veld::bench
