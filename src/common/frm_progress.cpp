#include "common/frm_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace veld {

namespace {
frmProgress *g_instance = nullptr;
}

frmProgress::frmProgress(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wait Please"));
    // No control box: the user cannot close it, the caller unloads it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(QStringLiteral("In Progress ..."), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(320, 90);
}

frmProgress::~frmProgress()
{
    if (g_instance == this)
        g_instance = nullptr;
}

frmProgress *frmProgress::instance()
{
    if (!g_instance)
        g_instance = new frmProgress();
    return g_instance;
}

bool frmProgress::isLoaded()
{
    return g_instance != nullptr;
}

void frmProgress::unload()
{
    delete g_instance;
    g_instance = nullptr;
}

} // namespace veld
