// The picture chooser with the real file dialog, as the user meets it: where it
// opens, which files it offers, and the chosen PNG on the published page.
#include "elements_fixture.h"

#include "common/choose_files.h"
#include "editor/page_save.h"
#include "elements/image_inserts.h"
#include "platform/files/drive_map.h"
#include "platform/views/qt_ui_services.h"
#include "platform/web_view_test_support.h"
#include "support/patience.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

// Scripted everywhere except the open-file dialog, which is Qt's own.
class RealFileDialogUi : public test::ScriptedUi {
public:
    QString openFile(const FileDialogRequest &request) override { return m_qt->openFile(request); }

private:
    std::shared_ptr<UiServices> m_qt = makeQtUi();
};

// What the user sees in the file dialog once it has read its folder, and the
// file picked there.
struct Seen {
    QString folder;
    QStringList files;
};

// Picks `name` in the next file dialog after noting what it showed. The
// dialog's model reads the folder on a thread of its own; a dialog that still
// has not listed the file after a while is sent to its folder again, and one
// that never does, or shows up too late, is closed, so the test fails instead
// of waiting forever.
void pickInNextFileDialog(const QString &name, Seen &seen)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto waited = std::make_shared<QElapsedTimer>();
    auto picked = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, &seen, waited, picked] {
        if (!waited->isValid())
            waited->start();
        // The shown file dialog, whether or not the window system made it active.
        QFileDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                dialog = d;
        if (!dialog) {
            if (*picked || waited->elapsed() > 5 * test::kPatienceMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        if (waited->elapsed() > test::kPatienceMs) { // came too late: the test fails, it does not hang
            timer->stop();
            timer->deleteLater();
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        auto *model = dialog->findChild<QFileSystemModel *>();
        if (!model)
            return;
        const QModelIndex root = model->index(dialog->directory().absolutePath());
        QStringList files;
        for (int row = 0; row < model->rowCount(root); ++row)
            files << model->index(row, 0, root).data().toString();
        if (!files.contains(name)) { // still reading the folder
            if (waited->elapsed() > test::kPatienceMs) {
                timer->stop();
                timer->deleteLater();
                QMetaObject::invokeMethod(dialog, "reject");
            } else if (waited->elapsed() > 2000 && waited->elapsed() % 2000 < 40) {
                dialog->setDirectory(dialog->directory());
            }
            return;
        }
        // Picked as the user does: the name typed in the file name box (the
        // dialog leaves a box that has the focus as it is on selectFile), then
        // OK; a dialog still open at the next look is given it again.
        seen = {dialog->directory().absolutePath(), files};
        *picked = true;
        if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            box->setText(name);
        else
            dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
}

class PictureFileDialogTest : public test::ElementsFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }
};

TEST_F(PictureFileDialogTest, APngFromThePicturesFolderIsOfferedInsertedAndPublished)
{
    // The user's own pictures folder (scripts/test points HOME at a temporary folder).
    const QString picturesHost = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                                 + QStringLiteral("/first-run-%1").arg(QCoreApplication::applicationPid());
    QDir(picturesHost).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(picturesHost));
    struct Gone {
        QString path;
        ~Gone()
        {
            QDir(path).removeRecursively();
            resetChooseFiles();
        }
    } gone{picturesHost};
    const QString pictures = drives::toWindowsPath(picturesHost);
    putPicture(pictures + QStringLiteral("\\Holiday.png"), 40, 30, Qt::red, "PNG");
    putPicture(pictures + QStringLiteral("\\Beach.JPG"), 40, 30, Qt::blue, "JPG");
    putPicture(pictures + QStringLiteral("\\Logo.gif"), 40, 30, Qt::green, "PNG");
    drive.put(pictures + QStringLiteral("\\notes.txt"), "x");

    const auto real = std::make_shared<RealFileDialogUi>();
    const std::shared_ptr<UiServices> previous = installedUi();
    setUi(real);
    struct Back {
        std::shared_ptr<UiServices> ui;
        ~Back() { setUi(ui); }
    } back{previous};

    Seen seen;
    real->onModal(QStringLiteral("Frm_Inserisci_Imm"), [&seen](QDialog *d) {
        auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
        pickInNextFileDialog(QStringLiteral("Holiday.png"), seen);
        chooser->Option2_Click();
        chooser->cmdConferma_Click();
        return chooser->result();
    });
    // It offers every kind of picture, whatever the letter case, and nothing else.
    CommonDialog1().InitDir = pictures;
    nPrimoUsoImmagine = 1;
    mnu_ins_marchio_Click();
    EXPECT_EQ(seen.folder, QDir::cleanPath(picturesHost));
    seen.files.sort();
    EXPECT_EQ(seen.files, (QStringList{QStringLiteral("Beach.JPG"), QStringLiteral("Holiday.png"),
                                       QStringLiteral("Logo.gif")}));
    ASSERT_TRUE(real->boxes().isEmpty()) << real->boxTexts().join(u'|').toStdString();
    ASSERT_TRUE(html().contains(QStringLiteral("holiday.png"), Qt::CaseInsensitive)) << html().toStdString();
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    // The visitor sees the picture on the published page.
    test::OffscreenBrowser visitor;
    ASSERT_TRUE(visitor.open(drive.host(site + QStringLiteral("_4_Products.htm"))));
    const QString script = QStringLiteral(
        "(function(){var i=Array.from(document.images).filter(function(i){"
        "return /holiday\\.png$/i.test(i.getAttribute('src'));})[0];"
        "return i && i.complete ? [i.naturalWidth, i.naturalHeight] : [];})()");
    QVariantList size;
    ASSERT_TRUE(waitFor([&] {
        size = runScript(visitor.page(), script).toList();
        return size.size() == 2;
    }));
    EXPECT_EQ(size[0].toInt(), 40);
    EXPECT_EQ(size[1].toInt(), 30);
}

} // namespace
