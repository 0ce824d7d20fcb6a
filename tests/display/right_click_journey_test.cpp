// The right-click menu of the page, every item on a picture and on a text box,
// chosen with the mouse on a real screen: each runs, answers its dialogs, and
// the program goes on.
#include "editor_journey.h"

#include <QElapsedTimer>

using namespace veld;
using namespace veld::test;

namespace {

class RightClickJourney : public EditorJourney {
protected:
    void SetUp() override { putGardenWebsite(); }

    // Right-clicks there and picks the row of the menu (14 rows, no separators).
    void choose(const QPoint &at, int row)
    {
        ASSERT_TRUE(session->click(at, 3));
        QRect menu;
        ASSERT_TRUE(waitFor([&] {
            for (const QRect &r : session->popups())
                if (r.height() > 200)
                    menu = r;
            return !menu.isEmpty();
        })) << "no menu at a right click";
        ASSERT_TRUE(session->click(QPoint(menu.center().x(), menu.top() + (2 * row + 1) * menu.height() / 28)));
    }

    // Answers what the item shows (OK in the element dialogs and boxes, Cancel
    // in the font dialog; a grayed item leaves the menu open) until the
    // program has settled; the titles seen.
    QStringList answer()
    {
        const struct {
            QString title, key;
        } answers[] = {{QStringLiteral("Image Size"), QStringLiteral("Return")},
                       {QStringLiteral("Image Position"), QStringLiteral("Return")},
                       {QStringLiteral("Image Caption"), QStringLiteral("Escape")},
                       {QStringLiteral("Select Font"), QStringLiteral("Escape")},
                       {QStringLiteral("Vantomar "), QStringLiteral("Return")}};
        QStringList seen;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1200 && editor->running()) {
            QTest::qWait(150);
            for (const auto &a : answers) {
                const QString shown = session->window(a.title);
                if (shown.isEmpty())
                    continue;
                seen << a.title;
                session->activate(shown);
                session->key(a.key);
                t.start();
            }
            if (!session->popups().isEmpty())
                session->key(QStringLiteral("Escape"));
        }
        editor->waitUntilIdle();
        return seen;
    }
};

TEST_F(RightClickJourney, EveryItemOnAPictureAndATextBoxRunsAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(openWebsite(QStringLiteral("Garden")));
    const struct {
        const char *element;
        QColor colour;
        bool picture; // Image Size, Position and Caption show their dialogs; Cut and Paste take it and bring it back
    } elements[] = {{"picture", kPictureColour, true}, {"text box", kTextBoxColour, false}};
    const QString dialogs[] = {QStringLiteral("Image Size"), QStringLiteral("Image Position"), QStringLiteral("Image Caption")};
    const char *rows[] = {"Cut", "Copy", "Paste", "Select All", "Text Paste", "Link to Popup", "Resize Popup",
                          "Delete Link to Popup", "Font...", "Image Size", "Image Position", "Image Caption",
                          "Bring Up", "Bring Down"};
    for (const auto &e : elements) {
        SCOPED_TRACE(e.element);
        QRect at = waitShown(e.colour);
        ASSERT_FALSE(at.isEmpty());
        // The element stays on the page until Cut takes it; Paste brings it
        // back, Text Paste puts text in its place.
        for (int row : {1, 9, 10, 11, 12, 13, 5, 6, 7, 8, 3, 0, 2, 4}) {
            SCOPED_TRACE(rows[row]);
            if (row != 2 && row != 4 && !shown(e.colour).isEmpty())
                at = shown(e.colour);
            ASSERT_NO_FATAL_FAILURE(choose(at.center(), row));
            const QStringList seen = answer();
            ASSERT_EQ(editor->trouble(), QString());
            ASSERT_FALSE(editor->mainWindow().isEmpty());
            if (!e.picture)
                continue;
            if (row >= 9 && row <= 11) {
                EXPECT_TRUE(seen.contains(dialogs[row - 9])) << seen.join(u'|').toStdString();
            } else if (row == 0) {
                EXPECT_TRUE(waitFor([&] { return shown(e.colour).isEmpty(); })) << "Cut left the element";
            } else if (row == 2) {
                EXPECT_FALSE(waitShown(e.colour).isEmpty()) << "Paste did not bring the element back";
            }
        }
    }
}

} // namespace
