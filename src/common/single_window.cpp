/*
 * Holds the window owner in a QPointer, so a destroyed main window reads as nullptr.
 */
#include "common/single_window.h"

namespace veld {

namespace {
QPointer<QWidget> g_owner;
}

QWidget *windowOwner()
{
    return g_owner.data();
}

void setWindowOwner(QWidget *owner)
{
    g_owner = owner;
}

} // namespace veld
