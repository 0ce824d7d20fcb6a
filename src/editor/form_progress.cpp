/*
 * Drives the main form's progress bar and status panels 2 to 4 for the page conversions, painting
 * at most once per screen frame. The clock comes from the caller, in nanoseconds, or else from an
 * internal elapsed timer. showPanels stores the texts and starts the timing, and setRange and
 * setValue store numbers and call tick. tick paints only when a frame has passed and the filled
 * part has visibly moved. The first tick that paints also shows the bar and the panels, and finish
 * hides them again.
 */
#include "editor/form_progress.h"

#include "editor/main_form.h"

#include <QProgressBar>
#include <QRegion>
#include <QScreen>

#include <algorithm>

namespace veld {

FormProgress::FormProgress(MainForm &form, std::function<qint64()> now) : m_form(form), m_now(std::move(now))
{
    if (!m_now) {
        m_clock.start();
        m_now = [this] { return m_clock.nsecsElapsed(); };
    }
    const QScreen *screen = form.screen();
    const qreal hz = screen ? screen->refreshRate() : 0;
    // Frame length from the screen's refresh rate, falling back to 60 Hz when there is no screen
    // or the rate is below 1 Hz: 60 Hz gives 16666666 ns.
    m_frameNs = qint64(1e9 / (hz >= 1 ? hz : 60));
    m_pageName = form.StatusBar1->panelText(4);
}

void FormProgress::showPanels(const QString &p2, const QString &p3, const QString &p4)
{
    m_form.StatusBar1->setVisible(true);
    m_panels = {p2, p3, p4};
    m_showing = false;
    m_running = true;
    // Nothing shows until a frame has passed, so a conversion that ends sooner never shows the
    // bar.
    m_nextPaintNs = m_now() + m_frameNs;
}

void FormProgress::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_value = minimum;
    tick();
}

void FormProgress::setValue(int value)
{
    m_value = value;
    tick();
}

void FormProgress::finish()
{
    m_running = false;
    m_form.ProgressBar1->setVisible(false);
    m_form.StatusBar1->setPanelText(2, QString());
    m_form.StatusBar1->setPanelText(3, QString());
    // The page is still the one being edited: its name comes back.
    m_form.StatusBar1->setPanelText(4, m_pageName);
}

// The bar's filled part in steps no finer than a pixel or a percent.
int FormProgress::shownStep() const
{
    const qint64 span = qint64(m_max) - m_min;
    if (span <= 0)
        return 0;
    // Example: width 300, range 0 to 1000, value 500 gives step 150, so a move under a
    // three-hundredth of the range paints nothing.
    const qint64 steps = std::max(100, m_form.ProgressBar1->width());
    return int((qint64(m_value) - m_min) * steps / span);
}

void FormProgress::tick()
{
    if (!m_running || m_now() < m_nextPaintNs)
        return;
    QProgressBar *bar = m_form.ProgressBar1;
    const int step = shownStep();
    if (m_showing && step == m_shownStep && bar->minimum() == m_min && bar->maximum() == m_max)
        return;
    // The bar's own setters would paint at once, sometimes twice: one paint of
    // the window, below, shows all.
    bar->setUpdatesEnabled(false);
    bar->setRange(m_min, m_max);
    bar->setValue(m_value);
    bar->setUpdatesEnabled(true);
    QRegion region;
    if (!m_showing) {
        m_showing = true;
        bar->setVisible(true);
        for (int i = 0; i < 3; ++i)
            m_form.StatusBar1->setPanelText(i + 2, m_panels[i]);
        // Only the first paint covers the status bar, where the panel texts changed.
        region += QRect(m_form.StatusBar1->mapTo(&m_form, QPoint()), m_form.StatusBar1->size());
    }
    region += QRect(bar->mapTo(&m_form, QPoint()), bar->size());
    m_form.repaint(region);
    m_shownStep = step;
    m_nextPaintNs = m_now() + m_frameNs;
}

} // namespace veld
