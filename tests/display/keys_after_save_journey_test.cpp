// Typing across a save: the keyboard stays in the text the user typed in,
// whichever way the page is saved, and Undo and Redo act on the page.
#include "editor_journey.h"

#include "editor/app_icons.h"

#include <functional>

using namespace veld;
using namespace veld::test;

namespace {

class KeysAfterSaveJourney : public EditorJourney {
protected:
    void SetUp() override { putGardenWebsite(); }

    QString home() const { return text(gardenHome()); }
    // The text box's words on disk are exactly these.
    bool saved(const QString &words) const { return home().contains(QStringLiteral(">Our roses") + words + u'<'); }
    void expectSaved(const QString &words, const char *after)
    {
        EXPECT_TRUE(waitFor([&] { return saved(words); }, 30000))
            << "after " << after << ", expected \"Our roses" << words.toStdString() << "\" in\n"
            << home().toStdString();
        // The user goes on once the window has settled.
        editor->waitUntilIdle();
    }
};

TEST_F(KeysAfterSaveJourney, TypingGoesOnInTheTextAfterEverySaveAndUndoRedoActOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(openWebsite(QStringLiteral("Garden")));
    const QRect box = waitShown(kTextBoxColour);
    ASSERT_FALSE(box.isEmpty());
    // The toolbar's Save key, found by its picture once it is on (the
    // toolbar comes on with a change made with the pointer over the page).
    const QImage saveKey = appIcon(QStringLiteral("salva")).pixmap(16, 16).toImage();
    const QRect window = session->geometry(mainWindow);
    const auto clickToolbarSave = [&] {
        QRect key;
        ASSERT_TRUE(waitFor([&] {
            return !(key = session->findPicture(saveKey, QRect(window.topLeft(), QSize(window.width(), 120)))).isEmpty();
        })) << "the toolbar's Save key is not on";
        session->click(key.center());
    };

    // File opened with a click on the menu bar, Save chosen by its letter.
    const auto fileSave = [&] {
        ASSERT_TRUE(session->click(window.topLeft() + QPoint(18, 10)));
        ASSERT_TRUE(waitFor([&] { return !session->popups().isEmpty(); })) << "the File menu did not open";
        session->key(QStringLiteral("s Return"));
    };

    const struct {
        const char *way;
        std::function<void()> save;
        QString first, second;
    } ways[] = {
        {"Ctrl+S", [&] { session->key(QStringLiteral("ctrl+s")); }, QStringLiteral(" Peas"), QStringLiteral(" Corn")},
        {"the toolbar's Save", clickToolbarSave, QStringLiteral(" Beans"), QStringLiteral(" Kale")},
        {"File > Save", fileSave, QStringLiteral(" Leeks"), QStringLiteral(" Chard")},
    };
    QString words;
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        // A click in the words, the caret to their end. The pointer stays
        // over the page, which keeps the toolbar on.
        ASSERT_TRUE(session->click(box.topLeft() + QPoint(15, 12)));
        const auto onThePage = [&](const std::function<void()> &keys) {
            session->moveTo(box.center());
            keys();
        };
        session->key(QStringLiteral("End"));
        session->type(w.first);
        w.save();
        expectSaved(words + w.first, "the first save");
        // The keyboard is still in the text: the next words follow the first.
        onThePage([&] { session->type(w.second); });
        w.save();
        expectSaved(words + w.first + w.second, "typing on and saving again");
        // Undo takes the new words back, Redo brings them again.
        onThePage([&] { session->key(QStringLiteral("ctrl+z")); });
        w.save();
        expectSaved(words + w.first, "Undo");
        onThePage([&] { session->key(QStringLiteral("ctrl+y")); });
        w.save();
        expectSaved(words + w.first + w.second, "Redo");
        words += w.first + w.second;
        ASSERT_EQ(editor->trouble(), QString());
    }
}

} // namespace
