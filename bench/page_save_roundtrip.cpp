// The save of an open page as the user meets it: the main window shown, the
// page loaded in the editing surface, Salvataggio_Doc_Cor writing the editing
// twin and the published copy with its progress display. Run on the pages named
// on the command line; bench/save_vs_lxml.sh runs it paired with the lxml
// reader and writer on the same pages.
// Usage: page_save_roundtrip [--edited] ITERATIONS PAGE...
// With --edited the page is changed before each save (its body colour turns
// over, and the window shows the change, outside the timing, as it does before
// the user can ask for a save), so every save writes both files; without it
// the page stands unchanged and the save finds its files as they are.
// Prints one line per page: its path, the microseconds of one save, the number
// of paints of the progress bar per save, the processor microseconds of one
// save, and the number of paints of any widget per save. A save that would wait on a message box or a window stops the run
// with the box's text instead.
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/files/drive_map.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

using namespace veld;

namespace {

double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The program's services, except that nothing waits for an answer: a box or
// a window the save would show ends the run, which then times nothing.
class NoWaitingUi : public UiServices {
public:
    explicit NoWaitingUi(UiServices &qt) : m_qt(qt) {}
    int msgBox(const QString &text, int, const QString &) override { stop(text); }
    int showModal(QDialog *, const QString &windowClass) override { stop(windowClass); }
    QString openFile(const FileDialogRequest &request) override { stop(request.title); }
    QString chooseFolder(const QString &title, const QString &) override { stop(title); }
    bool chooseColor(QColor &) override { stop(QStringLiteral("a colour")); }
    bool chooseFont(QFont &) override { stop(QStringLiteral("a font")); }
    QString askText(const QString &windowClass, const QString &, const QString &, const QString &) override
    {
        stop(windowClass);
    }
    void doEvents() override { m_qt.doEvents(); }

private:
    [[noreturn]] static void stop(const QString &what)
    {
        std::fprintf(stderr, "the save would wait on: %s\n", qPrintable(what));
        std::exit(1);
    }
    UiServices &m_qt;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installQtUi();
    setUi(std::make_shared<NoWaitingUi>(ui()));
    wireCommands();
    const bool edited = argc > 1 && std::strcmp(argv[1], "--edited") == 0;
    const int first = edited ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--edited] ITERATIONS PAGE...\n", argv[0]);
        return 2;
    }
    const int iterations = std::max(1, std::atoi(argv[first]));

    QTemporaryDir root;
    drives::setDriveRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("C"));
    const QString site = Install_Root + QStringLiteral("Shop\\");
    files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
    files::makeFolder(Install_Root);
    files::makeFolder(site);
    sPercorsoSito = site;

    MainForm form;
    form.Titolo->setText(QStringLiteral("Shop"));
    form.show();
    PaintCounter counter;
    form.ProgressBar1->installEventFilter(&counter);
    PaintCounter anyWidget;
    app.installEventFilter(&anyWidget);

    for (int i = first + 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QString twin = site + QStringLiteral("\u00a7_4_Page%1.htm").arg(i);
        files::writeAllBytes(twin, f.readAll());
        if (form.DHTMLEdit1->LoadDocument(twin) != 0) {
            std::fprintf(stderr, "cannot load %s\n", argv[i]);
            return 1;
        }
        QApplication::processEvents();
        if (!Salvataggio_Doc_Cor()) { // warm-up
            std::fprintf(stderr, "the save of %s failed\n", argv[i]);
            return 1;
        }
        QApplication::processEvents();
        counter.paints = 0;
        anyWidget.paints = 0;
        QElapsedTimer timer;
        qint64 ns = 0;
        double cpuUs = 0;
        for (int k = 0; k < iterations; ++k) {
            if (edited) { // same length each time: the files are compared whole
                form.DHTMLEdit1->DOM().body().setAttribute(QStringLiteral("bgColor"),
                                                          k % 2 ? QStringLiteral("#ffffff") : QStringLiteral("#fffffe"));
                const int paints = anyWidget.paints;
                QApplication::processEvents();
                anyWidget.paints = paints;
            }
            const double cpuStart = cpuMicroseconds();
            timer.start();
            if (!Salvataggio_Doc_Cor()) {
                std::fprintf(stderr, "the save of %s failed\n", argv[i]);
                return 1;
            }
            ns += timer.nsecsElapsed();
            cpuUs += cpuMicroseconds() - cpuStart;
        }
        const double us = double(ns) / 1000.0 / iterations;
        const double cpu = cpuUs / iterations;
        std::printf("%s\t%.2f\t%.2f\t%.2f\t%.2f\n", argv[i], us, double(counter.paints) / iterations, cpu,
                    double(anyWidget.paints) / iterations);
    }
    return 0;
}
