#pragma once

#include "editor/conv_progress.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <functional>

namespace veld {

class MainForm;

// The main window's progress bar and status panels while a conversion runs.
// Nothing is painted per step: once a frame of the screen has passed since the
// last paint (or the start), the bar is shown and painted when what it shows
// has changed. A save shorter than a frame leaves the screen as it was; at the
// end the page-name panel shows the name it showed before.
class FormProgress : public ConvProgress {
public:
    // now gives nanoseconds from any fixed start; by default a steady clock.
    explicit FormProgress(MainForm &form, std::function<qint64()> now = {});

    void showPanels(const QString &p2, const QString &p3, const QString &p4) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void finish() override;

private:
    int shownStep() const;
    void tick();

    MainForm &m_form;
    std::function<qint64()> m_now;
    QElapsedTimer m_clock;
    qint64 m_frameNs = 0;
    bool m_running = false;
    qint64 m_nextPaintNs = 0;
    std::array<QString, 3> m_panels;
    QString m_pageName; // panel 4 before the work began
    bool m_showing = false;
    int m_shownStep = -1;
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
};

} // namespace veld
