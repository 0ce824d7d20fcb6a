#include "common/shared_state.h"
#include "editor/conv_page.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/temp_drive.h"

#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace veld;

namespace {

class SystemModelsTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    SystemModelsTest() { drive.installTree(); }

    QString text(const QString &name) const { return files::readAllText(Vantomar_System + name); }
};

TEST_F(SystemModelsTest, ModelsAreAsciiWithCrLfAndTheirPicturesExist)
{
    for (const QString &name : {QString::fromUtf8("_çMenu.htm"), QString::fromUtf8("_§_1_card.htm"),
                                QString::fromUtf8("_§_2_card.htm"), QStringLiteral("vuota.htm")}) {
        const QByteArray bytes = files::readAllBytes(Vantomar_System + name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        for (char c : bytes)
            ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << name.toStdString();
        EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))))
            << name.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();

        // Every picture a model shows is in the system folder and reads as a picture.
        const QRegularExpression src(QStringLiteral("src=\"(media/img/[^\"]+)\""),
                                     QRegularExpression::CaseInsensitiveOption);
        for (auto it = src.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
            QString picture = it.next().captured(1);
            picture.replace(QLatin1Char('/'), QLatin1Char('\\'));
            QImageReader reader(drive.host(Vantomar_System + picture));
            EXPECT_TRUE(reader.canRead()) << picture.toStdString();
        }
    }
}

TEST_F(SystemModelsTest, EditorModelsAreWrittenInThePageDialect)
{
    // Loading and writing them back changes nothing.
    for (const QString &name : {QString::fromUtf8("_çMenu.htm"), QString::fromUtf8("_§_1_card.htm"),
                                QStringLiteral("vuota.htm")}) {
        EditingSurface surface;
        ASSERT_EQ(surface.LoadDocument(Vantomar_System + name), 0u) << name.toStdString();
        EXPECT_EQ(surface.DocumentHTML(), text(name)) << name.toStdString();
    }
}

TEST_F(SystemModelsTest, PublishedModelsKeepEveryPicture)
{
    // The conversion keeps what follows "alt" in a sized image: a model must not
    // lose its pictures on the way to the published copy.
    const QRegularExpression img(QStringLiteral("<IMG[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : {QString::fromUtf8("_çMenu.htm"), QString::fromUtf8("_§_1_card.htm")}) {
        EditingSurface surface;
        ASSERT_EQ(surface.LoadDocument(Vantomar_System + name), 0u) << name.toStdString();
        const QString published = Conv_Page(surface.DocumentHTML(), QStringLiteral("Shop"));
        int pictures = 0;
        for (auto it = img.globalMatch(published); it.hasNext(); ++pictures)
            EXPECT_TRUE(it.next().captured(0).contains(QStringLiteral("src=\"media/img/")))
                << name.toStdString();
        EXPECT_EQ(pictures, int(text(name).count(QStringLiteral("<IMG")))) << name.toStdString();
    }
}

TEST_F(SystemModelsTest, ModelsCarryThePlaceholdersTheirUsersLookFor)
{
    const QString home = text(QString::fromUtf8("_çMenu.htm"));
    EXPECT_TRUE(home.contains(QStringLiteral("<TITLE>index</TITLE>")));
    EXPECT_FALSE(home.contains(QStringLiteral("Subject")));

    const QString blank = text(QString::fromUtf8("_§_1_card.htm"));
    EXPECT_TRUE(blank.contains(QStringLiteral("<TITLE>MODELLO</TITLE>")));
    EXPECT_TRUE(blank.contains(QStringLiteral("Subject...")));

    // The photo-show model keeps the texts its generation replaces, as written
    // there; its banner and subject come from the model the user picks.
    const QString show = text(QString::fromUtf8("_§_2_card.htm"));
    for (const char *needle :
         {"<title>MODELLO</title>", "//var image1=\"media/img/slide.jpg\"", "var last_im=1",
          "//setTimeout(\"Avanti()\",2500)", "//Avanti()", "blendTrans(duration=3)", "<span id=\"DEX\"",
          "<span id=\"SIN\"", "name=\"slide\"", "name=\"Freccia_Dx\"", "name=\"Freccia_Sin\""})
        EXPECT_TRUE(show.contains(QLatin1String(needle))) << needle;
    const int sin = show.indexOf(QStringLiteral("<span id=\"SIN\""));
    EXPECT_GT(show.indexOf(QStringLiteral("</center>"), sin), sin);
    const int dex = show.indexOf(QStringLiteral("<span id=\"DEX\""));
    EXPECT_GT(show.indexOf(QStringLiteral("</a></span>"), dex), dex);
    // The published copy turns every backslash into a slash: its script has none.
    EXPECT_FALSE(show.contains(u'\\'));
    // The body start tag is one the photo-show command can replace with a model's.
    EXPECT_TRUE(show.contains(QStringLiteral("<BODY")));
}

} // namespace
