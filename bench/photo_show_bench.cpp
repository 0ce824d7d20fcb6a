// Making a photo-show page from a folder of 50 and 500 pictures: the options,
// the copy of every picture into the website, the filled script, the write and
// the load of the page. 500 pictures must take less than 2 s, and the time must
// grow in step with the number of pictures.
#include "bench_support.h"
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "elements/frm_cartella_slide.h"
#include "elements/frm_scelta_slide.h"
#include "pages/photo_show.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace veld;

// The user: default answers, the options as they open, the folder of the pictures.
class BenchUi : public UiServices {
public:
    // This is the folder handed to Frm_Cartella_Slide when it opens.
    QString folder;
    // Counts the message boxes shown; the final check requires zero.
    int boxes = 0;

    int msgBox(const QString &, int buttons, const QString &) override
    {
        ++boxes;
        return mb::defaultAnswer(buttons);
    }
    // Known dialogs are driven in place. The options window is accepted as it opens, and the
    // folder chooser gets the folder and its Command1_Click. The function returns whatever result
    // the dialog holds after that; any other window class is returned unchanged.
    int showModal(QDialog *dialog, const QString &windowClass) override
    {
        if (windowClass == u"Frm_Scelta_Slide") {
            static_cast<Frm_Scelta_Slide *>(dialog)->OKButton_Click();
        } else if (windowClass == u"Frm_Cartella_Slide") {
            auto *chooser = static_cast<Frm_Cartella_Slide *>(dialog);
            chooser->setCartelle_Path(folder);
            chooser->Command1_Click();
        }
        return dialog->result();
    }
    // Every other request returns empty or false without waiting.
    QString openFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    bool chooseColor(QColor &) override { return false; }
    bool chooseFont(QFont &) override { return false; }
    QString askText(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void doEvents() override { QCoreApplication::processEvents(); }
};

// A website with the photo-show model and a folder of small pictures.
struct Setup {
    QTemporaryDir root;
    QString site = Install_Root + QStringLiteral("Bench\\");
    QString pictures;

    explicit Setup(int count)
    {
        drives::setDriveRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("C/Vantomar_Folder/Vantomar/Bench/media/img"));
        // The photo-show model is copied from the source tree into the site, with the host path
        // turned into a Windows path for the files layer.
        files::copyFile(drives::toWindowsPath(QStringLiteral(VELD_SOURCE_DIR) + QStringLiteral(
                                                  "/data/Vantomar/Vantomar_System/_§_2_card.htm")),
                        site + QStringLiteral("_§_2_card.htm"));
        // The folder name includes the count, so the 50- and 500-picture folders do not collide.
        // The pictures are named "Trip Photo_0000.GIF" upward.
        pictures = QStringLiteral("C:\\Pictures %1").arg(count);
        files::makeFolder(pictures);
        // Every picture is written with these same bytes.
        const QByteArray gif = QByteArray::fromHex(
            "47494638396101000100800000ff00000000002c00000000010001000002024401003b");
        for (int i = 0; i < count; ++i)
            files::writeAllBytes(pictures + QStringLiteral("\\Trip Photo_%1.GIF").arg(i, 4, 10, QLatin1Char('0')),
                                 gif);
    }
};

Setup &setup(int count)
{
    // One setup per picture count, built on first use and kept until exit.
    static std::map<int, std::unique_ptr<Setup>> made;
    auto &s = made[count];
    if (!s)
        s = std::make_unique<Setup>(count);
    // The drive root is reset because the other size's setup may have moved it.
    drives::setDriveRoot(s->root.path());
    return *s;
}

void BM_PhotoShowPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    Setup &s = setup(count);
    // The main window is created once for the whole process, with the commands wired before it.
    static MainForm *form = [] {
        wireCommands();
        return new MainForm;
    }();
    // A fresh user for each run carries this size's picture folder. It is dropped by
    // setUi(nullptr) at the end.
    auto user = std::make_shared<BenchUi>();
    user->folder = s.pictures;
    setUi(user);
    sPercorsoSito = s.site;
    const QString P = s.site + QStringLiteral("§_2_Trip.htm");
    for (auto _ : state) {
        // Outside the timing, the page is recopied from the model and the shared values are reset,
        // so every generation starts from the same file and state.
        state.PauseTiming();
        files::copyFile(s.site + QStringLiteral("_§_2_card.htm"), P);
        bConferma = true;
        sRisultato = QStringLiteral("Trip");
        sRisultato2 = QStringLiteral("1");
        state.ResumeTiming();
        photoShowGeneration(P);
    }
    // The run fails unless bConferma is still true, no box was shown, the editing surface holds
    // the page, and the page contains "var last_im= " followed by the count (for 500 pictures,
    // "var last_im= 500").
    if (!bConferma || user->boxes != 0 || form->DHTMLEdit1->CurrentDocumentPath() != P
        || !files::readAllText(P).contains(QStringLiteral("var last_im= %1").arg(count)))
        state.SkipWithError("the page was not made");
    // The benchmark's user is removed, so later code does not reach a BenchUi that no run owns.
    setUi(nullptr);
}

BENCHMARK(BM_PhotoShowPage)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
