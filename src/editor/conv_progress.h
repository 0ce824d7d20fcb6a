#pragma once

#include <QString>

namespace veld {

// What the page conversions show while they run: the main window's progress
// bar and its status panels 2 to 4. The main window implements it; a null
// observer shows nothing.
class ConvProgress {
public:
    virtual ~ConvProgress() = default;
    // Shows the bar and puts these texts into status panels 2, 3 and 4.
    virtual void showPanels(const QString &panel2, const QString &panel3, const QString &panel4) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    // Hides the bar and empties panels 2 to 4.
    virtual void finish() = 0;
};

namespace conv {

// Drives an optional observer with the bar's own rule: once the value stands
// at the maximum it stays there; values outside the range are never sent.
class ProgressFeed {
public:
    explicit ProgressFeed(ConvProgress *observer) : m_observer(observer) {}

    void panels(const QString &p2, const QString &p3, const QString &p4)
    {
        if (m_observer)
            m_observer->showPanels(p2, p3, p4);
    }
    void range(int minimum, int maximum)
    {
        if (maximum < minimum)
            maximum = minimum;
        m_min = minimum;
        m_max = maximum;
        m_value = minimum;
        if (m_observer)
            m_observer->setRange(minimum, maximum);
    }
    void value(int v)
    {
        if (!m_observer || m_value >= m_max)
            return;
        if (v > m_max)
            v = m_max;
        if (v <= m_value)
            return;
        m_value = v;
        m_observer->setValue(v);
    }
    void finish()
    {
        if (m_observer)
            m_observer->finish();
    }

private:
    ConvProgress *m_observer;
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
};

} // namespace conv
} // namespace veld
