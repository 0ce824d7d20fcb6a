/*
 * Builds a test website on the simulated drive that holds the system pictures the e-mail, download
 * and media insert commands copy, plus a folder of user files to choose from. Helpers queue a
 * dialog answer with ui->onModal, or a file answer with ui->answerOpenFile, and then call the
 * command that opens that dialog, so each answer is set up before its command runs. tagWith and
 * filesIn read back what the commands wrote: tagWith reads from the page text and filesIn from the
 * host folder behind a drive path.
 */
#pragma once

#include "elements_fixture.h"

#include "elements/frm_download.h"
#include "elements/frm_email.h"
#include "elements/frm_video.h"
#include "elements/media_inserts.h"
#include "elements/text_inserts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace veld::test {

// The elements' website with the system pictures of the e-mail, download and
// media inserts, and files of the user's to offer.
class InsertsFixture : public ElementsFixture {
protected:
    explicit InsertsFixture(const QString &siteName = QStringLiteral("Shop")) : ElementsFixture(siteName)
    {
        // The site's media audio and video folders exist before any insert copies into them, so
        // filesIn can list them even when they are still empty.
        files::makeFolder(audio());
        files::makeFolder(video());
        // Each system picture is copied onto the drive from the test data folder that has the same
        // relative path.
        for (const QString &name : {QStringLiteral("vuota.htm"), QStringLiteral("Email1.gif"), QStringLiteral("Email3.gif"),
                                    QStringLiteral("Down1.gif"), QStringLiteral("Down2.gif")})
            drive.put(Vantomar_System + name, dataFile(QStringLiteral("Vantomar/Vantomar_System/") + name));
        // These are the size pictures whose base names start the placeholder names in the media
        // tests: 100x100 for sounds, 320x240 and 640x480 for films, and 160x160 for Flash.
        for (const char *name : {"100x100.JPG", "320x240.JPG", "640x480.JPG", "160x160.JPG"})
            drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
        drive.put(QStringLiteral("C:\\files\\Price List.zip"), QByteArray("PK\x03\x04 zip", 10));
        // The user's files cover each kind the media tests try: sounds and films the players take,
        // a Flash file, and tune.ra, which the sound insert refuses.
        drive.put(QStringLiteral("C:\\files\\song.mp3"), QByteArray("ID3 sound"));
        drive.put(QStringLiteral("C:\\files\\clip.avi"), QByteArray("RIFF film"));
        drive.put(QStringLiteral("C:\\files\\talk.mov"), QByteArray("moov film"));
        drive.put(QStringLiteral("C:\\files\\intro.swf"), QByteArray("FWS flash"));
        drive.put(QStringLiteral("C:\\files\\tune.ogg"), QByteArray("OggS sound"));
        drive.put(QStringLiteral("C:\\files\\tune.ra"), QByteArray(".ra sound"));
        drive.put(QStringLiteral("C:\\files\\clip.webm"), QByteArray("\x1a\x45\xdf\xa3 film"));
    }

    // The play options of the sounds and films inserted next taken as offered.
    void acceptPlayOptions()
    {
        // Pressing OK without touching any box keeps every play option as the dialog opened with
        // it; the lambda returns the dialog's own result code.
        ui->onModal(QStringLiteral("frm_video"), [](QDialog *d) {
            auto *dialog = static_cast<frm_video *>(d);
            dialog->OKButton_Click();
            return dialog->result();
        });
    }

    // Inserts the sound and the film offered, with their play options as offered.
    void insertSoundAndFilm()
    {
        acceptPlayOptions();
        // Each file answer is queued just before the command whose open-file dialog takes it.
        ui->answerOpenFile(QStringLiteral("C:\\files\\song.mp3"));
        Ins_Audio_Click();
        ui->answerOpenFile(QStringLiteral("C:\\files\\clip.webm"));
        Ins_Video_Internet_Click();
    }

    // The opening tag holding `marker` in the text.
    static QString tagWith(const QString &text, const QString &marker)
    {
        // Example: in "<IMG src=a.jpg>" the marker a.jpg is found at 9, the '<' before it at 0 and
        // the '>' after it at 14, so the length is 15 and the whole tag is returned. An absent
        // marker gives an empty string.
        const qsizetype at = text.indexOf(marker);
        if (at < 0)
            return {};
        const qsizetype start = text.lastIndexOf(u'<', at);
        return text.mid(start, text.indexOf(u'>', at) - start + 1);
    }

    // Insert > E-Mail Address as a text link, and the price list offered for
    // download behind a picture.
    void insertMailAndDownloadLinks()
    {
        // The e-mail dialog is filled with text that holds <, >, & and quotes, so tests can check
        // how each one is written into the link.
        ui->onModal(QStringLiteral("frmEmail"), [](QDialog *d) {
            auto *dialog = static_cast<frmEmail *>(d);
            dialog->Option1_Click();
            dialog->txtTextEmail->setText(QStringLiteral("Write to <us> & \"them\""));
            dialog->txtEmail->setText(QStringLiteral("shop@example.com"));
            dialog->txtOggetto->setText(QStringLiteral("a&b \"c\""));
            dialog->txtTesto->setPlainText(QStringLiteral("first line?\nsecond & last #1"));
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_indirizzo_email_Click();

        // The handler captures this so it can queue the file answer, ahead of OptFile_Click;
        // OptImg_Click(2) picks the picture the link sits behind.
        ui->onModal(QStringLiteral("frm_Download"), [this](QDialog *d) {
            auto *dialog = static_cast<frm_Download *>(d);
            ui->answerOpenFile(QStringLiteral("C:\\files\\Price List.zip"));
            dialog->OptFile_Click();
            dialog->OptImg_Click(2);
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_file_esterni_Click();
    }

    // Each path ends in a backslash so a file name can be added straight on, as in audio() +
    // "song.mp3".
    QString audio() const { return site + QStringLiteral("media\\audio\\"); }
    QString video() const { return site + QStringLiteral("media\\video\\"); }
    QStringList filesIn(const QString &folder) const
    {
        // Only plain files are listed, sorted by name, so tests can compare the result with an
        // exact list.
        return QDir(drive.host(folder)).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace veld::test
