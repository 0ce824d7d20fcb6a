/*
 * Tests for saving the password of an FTP domain: which sub-domain names are accepted, how
 * saveDomainPassword stores the password in a sealed file with owner-only rights, and how
 * loadSavedDomainPassword reads it back, turns an old clear-text file into a sealed one and
 * refuses spoiled files. A save is always followed by a load, because the load picks the first
 * matching file in the program folder. The last two tests check that the publish window fills its
 * fields from this load and saves or deletes through its two checkboxes.
 */
#include "editor/page_fixture.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/sealed_secret.h"
#include "transfer/frm_pubblica_vantomar_domain.h"
#include "transfer/saved_domain_password.h"

#include <QCheckBox>
#include <QLineEdit>

#include <sys/stat.h>

using namespace veld;

namespace {

class SavedPasswordTest : public test::PageFixture {
protected:
    QString file(const QString &subDomain) const { return savedDomainPasswordFile(subDomain); }

    // Returns only the permission bits of the file at its host path. Masking with 0777 drops the
    // file-type bits, so a result can be compared with 0600 directly. A failed stat gives -1,
    // which never equals a mode.
    int mode(const QString &windowsPath) const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(drives::toHostPath(windowsPath)).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 0777);
    }
};

} // namespace

// Each dot-separated part must be letters, digits or hyphens, with no hyphen at either end and no
// empty part. Underscores, spaces, slashes and quotes fail.
TEST(SubDomainName, OnlyHostNamesPass)
{
    for (const char *good : {"shop", "shop.example.org", "my-shop.example.org", "a1.b2"})
        EXPECT_TRUE(isValidSubDomain(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "-shop", "shop-", "shop..org", ".shop", "shop.", "a b", "..\\x", "a/b", "sh_op",
                            "x\"y", "\xC5\x81\xC3\xB3" "d\xC5\xBA"})
        EXPECT_FALSE(isValidSubDomain(QString::fromUtf8(bad))) << bad;
    // Every character is valid here, so only the length of 254 makes this name fail.
    EXPECT_FALSE(isValidSubDomain(QString(254, u'a')));
}

TEST_F(SavedPasswordTest, SavedSealedOwnerOnlyAndReadBack)
{
    saveDomainPassword(QStringLiteral("Shop.Example.org"), QStringLiteral("Łódź Pass \"9\""));
    // The file name is built from the sub-domain in lower case, so "Shop.Example.org" is saved
    // under "shop.example.org".
    const QString path = Install_Root + QStringLiteral("FTP_VANTOMARshop.example.org.txt");
    ASSERT_TRUE(files::fileExists(path));
    EXPECT_EQ(mode(path), 0600);
    // The key file must be owner-only as well, not just the sealed password file.
    EXPECT_EQ(mode(secrets::keyFile()), 0600);
    // The key is the user's own, never in the program folder.
    EXPECT_FALSE(drives::toHostPath(secrets::keyFile()).startsWith(drives::toHostPath(Install_Root)));
    const QByteArray bytes = files::readAllBytes(path);
    // Neither case of the word nor the UTF-8 bytes of the non-ASCII letters may appear in the
    // file's bytes.
    for (const QByteArray &clear : {QByteArray("Pass"), QByteArray("pass"), QStringLiteral("łódź").toUtf8()})
        EXPECT_FALSE(bytes.contains(clear)) << bytes.constData();

    const SavedDomainPassword saved = loadSavedDomainPassword();
    EXPECT_EQ(saved.state, SavedDomainPassword::Read);
    EXPECT_EQ(saved.subDomain, QStringLiteral("shop.example.org"));
    EXPECT_EQ(saved.password, QStringLiteral("łódź pass \"9\""));
    // wasClear is true only when the file that was read held the password in plain text.
    EXPECT_FALSE(saved.wasClear);

    // Two saves of one password give different files (a fresh nonce each time).
    saveDomainPassword(QStringLiteral("shop.example.org"), QStringLiteral("Łódź Pass \"9\""));
    EXPECT_NE(files::readAllBytes(path), bytes);
}

TEST_F(SavedPasswordTest, ClearFileIsReadThenRewrittenSealed)
{
    const QString path = Install_Root + QStringLiteral("FTP_VANTOMARold.example.org.txt");
    // An old-style file holding the password in quotes, followed by CRLF.
    drive.put(path, QByteArray("\"secret9\"\r\n"));
    SavedDomainPassword saved = loadSavedDomainPassword();
    EXPECT_EQ(saved.state, SavedDomainPassword::Read);
    EXPECT_TRUE(saved.wasClear);
    EXPECT_EQ(saved.subDomain, QStringLiteral("old.example.org"));
    EXPECT_EQ(saved.password, QStringLiteral("secret9"));
    // The load itself rewrites the file sealed and owner-only. The second load below then reports
    // wasClear false.
    EXPECT_FALSE(files::readAllBytes(path).contains("secret9"));
    EXPECT_EQ(mode(path), 0600);

    saved = loadSavedDomainPassword();
    EXPECT_EQ(saved.state, SavedDomainPassword::Read);
    EXPECT_FALSE(saved.wasClear);
    EXPECT_EQ(saved.password, QStringLiteral("secret9"));
}

TEST_F(SavedPasswordTest, FirstFileInFolderOrderWins)
{
    // beta is saved first and alpha second, but alpha is read. The order of the folder listing
    // decides, not the order of the saves.
    saveDomainPassword(QStringLiteral("beta.org"), QStringLiteral("two"));
    saveDomainPassword(QStringLiteral("alpha.org"), QStringLiteral("one"));
    const SavedDomainPassword saved = loadSavedDomainPassword();
    EXPECT_EQ(saved.subDomain, QStringLiteral("alpha.org"));
    EXPECT_EQ(saved.password, QStringLiteral("one"));
}

TEST_F(SavedPasswordTest, StrayFilesWhoseNameIsNoHostNameAreSkipped)
{
    // Both come first in folder order; neither names a sub-domain.
    drive.put(Install_Root + QStringLiteral("FTP_VANTOMAR a copy.txt"), QByteArray("\"old\"\r\n"));
    // The sub-domain part of this name is empty, and the one above holds spaces. The load must go
    // past both to reach shop.org.
    drive.put(Install_Root + QStringLiteral("FTP_VANTOMAR.txt"), QByteArray("\"none\"\r\n"));
    saveDomainPassword(QStringLiteral("shop.org"), QStringLiteral("secret"));
    const SavedDomainPassword saved = loadSavedDomainPassword();
    EXPECT_EQ(saved.state, SavedDomainPassword::Read);
    EXPECT_EQ(saved.subDomain, QStringLiteral("shop.org"));
    EXPECT_EQ(saved.password, QStringLiteral("secret"));
}

TEST_F(SavedPasswordTest, TamperedOrForeignFilesAreRefusedCleanly)
{
    const QString path = Install_Root + QStringLiteral("FTP_VANTOMARshop.org.txt");
    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const QList<Case> cases{
        {"a flipped byte", [&] {
             QByteArray b = files::readAllBytes(path);
             // Changes the byte ten places after the first ':', inside the sealed data. Writing
             // 'B' over an 'A' and 'A' over anything else ensures the byte really changes.
             const qsizetype at = b.indexOf(':') + 10;
             b[at] = b[at] == 'A' ? 'B' : 'A';
             files::writeAllBytes(path, b);
         }},
        {"cut short", [&] { files::writeAllBytes(path, files::readAllBytes(path).left(20)); }},
        {"not base64", [&] { files::writeAllBytes(path, QByteArray("VELD-BOX-1:@@@@\r\n")); }},
        {"another user's key", [&] { files::deleteFile(secrets::keyFile()); }},
        {"a broken key", [&] { files::writeAllBytes(secrets::keyFile(), QByteArray("short")); }},
    };
    // Each case starts from a fresh save, so every case spoils a good file. After the key is
    // deleted, the next save makes a new key.
    for (const Case &c : cases) {
        saveDomainPassword(QStringLiteral("shop.org"), QStringLiteral("secret"));
        c.spoil();
        // Read after spoiling, so the comparison below shows that a refused load neither rewrites
        // nor deletes the file.
        const QByteArray before = files::readAllBytes(path);
        const SavedDomainPassword saved = loadSavedDomainPassword();
        EXPECT_EQ(saved.state, SavedDomainPassword::Refused) << c.what;
        // Even when a file is refused, the sub-domain still comes from its file name.
        EXPECT_EQ(saved.subDomain, QStringLiteral("shop.org")) << c.what;
        EXPECT_TRUE(saved.password.isEmpty()) << c.what;
        EXPECT_EQ(files::readAllBytes(path), before) << c.what; // left as it was
    }
    // Saving again makes a new key where needed and the file opens again.
    saveDomainPassword(QStringLiteral("shop.org"), QStringLiteral("secret"));
    EXPECT_EQ(loadSavedDomainPassword().password, QStringLiteral("secret"));
}

TEST_F(SavedPasswordTest, NamesThatAreNoHostNameBuildNoPath)
{
    for (const char *bad : {"..\\..\\x", "a/b", ""}) {
        // Both calls must throw before a bad name is ever made into a path.
        EXPECT_THROW(saveDomainPassword(QString::fromLatin1(bad), QStringLiteral("p")), FileError) << bad;
        EXPECT_THROW(deleteDomainPassword(QString::fromLatin1(bad)), FileError) << bad;
    }
}

TEST_F(SavedPasswordTest, SaveAndDeleteDataInThePublishWindow)
{
    {
        frm_Pubblica_Vantomar_Domain w(&form);
        EXPECT_TRUE(w.txtPassword->text().isEmpty());
        // Missing data: nothing written.
        w.chkSalvaDati->setChecked(true);
        w.chkSalvaDati->setChecked(false);
        w.txtDomain->setText(QStringLiteral("Shop.Example.org"));
        w.chkSalvaDati->setChecked(true);
        EXPECT_EQ(ui->boxTexts(), QStringList({"Insert all required data", "Insert all required data"}));
        EXPECT_FALSE(files::fileExists(file(QStringLiteral("shop.example.org"))));
        w.chkSalvaDati->setChecked(false);
        w.txtPassword->setText(QStringLiteral("PaSS word"));
        w.chkSalvaDati->setChecked(true);
        // After a successful save, the box stays checked.
        EXPECT_TRUE(w.chkSalvaDati->isChecked());
        EXPECT_TRUE(files::fileExists(file(QStringLiteral("shop.example.org"))));
    }
    {
        frm_Pubblica_Vantomar_Domain w(&form);
        // A new window loads the saved data. Both values come back in lower case.
        EXPECT_EQ(w.txtDomain->text(), QStringLiteral("shop.example.org"));
        EXPECT_EQ(w.txtPassword->text(), QStringLiteral("pass word"));
        // No: everything stays.
        ui->answer(mb::No);
        w.chkDeleteData->setChecked(true);
        EXPECT_FALSE(w.chkDeleteData->isChecked());
        EXPECT_EQ(w.txtDomain->text(), QStringLiteral("shop.example.org"));
        EXPECT_TRUE(files::fileExists(file(QStringLiteral("shop.example.org"))));
        ui->answer(mb::Yes);
        w.chkDeleteData->setChecked(true);
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Are you sure you want to definitely delete the FTP data?"));
        EXPECT_FALSE(w.chkDeleteData->isChecked());
        EXPECT_TRUE(w.txtDomain->text().isEmpty());
        EXPECT_TRUE(w.txtPassword->text().isEmpty());
        EXPECT_FALSE(files::fileExists(file(QStringLiteral("shop.example.org"))));
        // Without a sub-domain there is nothing to delete.
        const int boxes = int(ui->boxes().size());
        w.chkDeleteData->setChecked(true);
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{"Insert all required data"});
        EXPECT_FALSE(w.chkDeleteData->isChecked());
    }
}

TEST_F(SavedPasswordTest, APasswordThatCannotBeReadIsToldNotShown)
{
    saveDomainPassword(QStringLiteral("shop.org"), QStringLiteral("secret"));
    // Without the key, the sealed file cannot be opened. The window still shows the sub-domain,
    // leaves the password empty and shows one message.
    files::deleteFile(secrets::keyFile());
    frm_Pubblica_Vantomar_Domain w(&form);
    EXPECT_EQ(w.txtDomain->text(), QStringLiteral("shop.org"));
    EXPECT_TRUE(w.txtPassword->text().isEmpty());
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(ui->boxTexts().first().contains(QStringLiteral("could not be read")));
}
