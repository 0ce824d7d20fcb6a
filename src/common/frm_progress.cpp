#include "common/frm_progress.h"

#include "common/single_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace veld {

namespace {
SingleWindow<frmProgress> g_progress;
}

frmProgress::frmProgress(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wait Please"));
    // No control box: the user cannot close it, the caller unloads it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It only shows how far a pass is: the keyboard stays where the user had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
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

frmProgress::~frmProgress() = default;

frmProgress *frmProgress::instance()
{
    return g_progress.get();
}

bool frmProgress::isLoaded()
{
    return g_progress.isLoaded();
}

void frmProgress::unload()
{
    g_progress.unload();
}

ProgressWindowScope::ProgressWindowScope()
{
    frmProgress::instance()->show();
}

QProgressBar *ProgressWindowScope::bar() const
{
    return frmProgress::instance()->ProgressBar1;
}

void ProgressWindowScope::close()
{
    if (m_open) {
        m_open = false;
        frmProgress::unload();
    }
}

} // namespace veld
