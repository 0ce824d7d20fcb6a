#include "page_fixture.h"

#include "editor/form_progress.h"

#include <QEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

using namespace veld;

namespace {

// The values a widget showed, one per paint.
class Paints : public QObject {
public:
    QList<int> values;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            values.append(static_cast<QProgressBar *>(watched)->value());
        return false;
    }
};

class FormProgressTest : public test::PageFixture {
protected:
    qint64 now = 0;
    Paints paints;
    qint64 frameNs = 0;

    FormProgressTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ProgressBar1->installEventFilter(&paints);
        const qreal hz = form.screen()->refreshRate();
        frameNs = qint64(1e9 / (hz >= 1 ? hz : 60));
    }
};

// The save's progress with a clock the test moves: painted at most once a
// frame and only when what the bar shows changed; a save shorter than a frame
// paints nothing. However it went, the bar ends hidden and the panels empty.
TEST_F(FormProgressTest, PaintsAtMostOnceAFrameAndOnlyWhatChanged)
{
    struct Case {
        const char *what;
        int maximum;   // of the range 1..maximum
        int steps;     // values 1..steps, one per step
        qint64 stepNs; // the clock's move per step
        bool shown;    // the bar and panels appear during the run
        bool moving;   // the bar shows a new value at (nearly) every frame
    };
    const Case cases[] = {
        {"a save within one frame", 1000, 1000, 1000, false, false},
        {"a long save", 1000, 1000, 1'000'000, true, true},
        {"a long save whose bar cannot move", 100'000'000, 1000, 1'000'000, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        paints.values.clear();
        now = 0;
        FormProgress progress(form, [this] { return now; });
        bool seen = false;
        progress.showPanels(QStringLiteral("Wait"), QStringLiteral("Save of page"), QStringLiteral("in progress..."));
        progress.setRange(1, c.maximum);
        for (int v = 1; v <= c.steps; ++v) {
            now += c.stepNs;
            progress.setValue(v);
            seen = seen || (form.ProgressBar1->isVisible() && form.StatusBar1->panelText(3) == u"Save of page");
        }
        EXPECT_EQ(seen, c.shown);
        const qint64 frames = now / frameNs;
        EXPECT_LE(paints.values.size(), frames) << "at most one paint a frame";
        if (c.moving)
            EXPECT_GE(paints.values.size(), frames / 2) << "the bar follows the work";
        else
            EXPECT_LE(paints.values.size(), 1);
        for (qsizetype i = 1; i < paints.values.size(); ++i)
            EXPECT_LT(paints.values[i - 1], paints.values[i]) << "each paint shows a new value";
        progress.finish();
        EXPECT_FALSE(form.ProgressBar1->isVisible());
        for (int i = 2; i <= 4; ++i)
            EXPECT_TRUE(form.StatusBar1->panelText(i).isEmpty());
    }
}

} // namespace
