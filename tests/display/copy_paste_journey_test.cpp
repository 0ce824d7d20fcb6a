// Ctrl+C, Ctrl+V on a selected picture, with real keys: a new picture comes
// beside it and the selected one stays where it was.
#include "editor_journey.h"

using namespace veld;
using namespace veld::test;

namespace {

class CopyPasteJourney : public EditorJourney {
protected:
    void SetUp() override { putGardenWebsite(); }
};

TEST_F(CopyPasteJourney, PastingOnASelectedPictureAddsANewOneAndLeavesTheFirstInPlace)
{
    ASSERT_NO_FATAL_FAILURE(openWebsite(QStringLiteral("Garden")));
    const QRect picture = waitShown(kPictureColour);
    ASSERT_FALSE(picture.isEmpty());

    ASSERT_TRUE(session->click(picture.center()));
    editor->waitUntilIdle();
    session->key(QStringLiteral("ctrl+c"));
    editor->waitUntilIdle();
    session->key(QStringLiteral("ctrl+v"));
    editor->waitUntilIdle();
    session->moveTo(picture.center());
    session->key(QStringLiteral("ctrl+s"));

    const QString home = gardenHome();
    const auto pictures = [&] { return text(home).count(QStringLiteral("rose.png")); };
    EXPECT_TRUE(waitFor([&] { return pictures() == 2; }, 30000)) << text(home).toStdString();
    const QString page = text(home);
    // The first keeps its name and its place.
    EXPECT_TRUE(page.contains(QStringLiteral("LEFT: 300px; WIDTH: 120px; POSITION: absolute; TOP: 60px")))
        << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("name=mc1>")) + page.count(QStringLiteral("name=mc1 ")), 1) << page.toStdString();
    // The screen shows both: the magenta spreads past the first picture.
    EXPECT_TRUE(waitFor([&] { return shown(kPictureColour).width() > picture.width(); }));
    EXPECT_EQ(editor->trouble(), QString());
}

} // namespace
