#pragma once

#include "platform/files/file_error.h"

#include <QString>
#include <QStringList>

// Photo-show pages: a copy of the photo-show model whose script gets the
// pictures of a folder and the show's options.
namespace veld {

// The arrow blocks of the photo-show model, byte for byte as the model writes
// them: the main window's template boxes f_avanti_slide and f_indietro_slide.
extern const QString kPhotoShowForwardArrow;
extern const QString kPhotoShowBackArrow;

// What the options dialog answered ("-T=5-INCRO=3", "Interattivo5-INCRO=3").
struct PhotoShowOptions {
    bool manual = false;     // "Interattivo": the visitor's arrows drive the show
    qint64 fadeSeconds = 0;  // after "-INCRO=", 0 when absent
    qint64 imageSeconds = 0; // after "T=", 0 when absent (a manual show)
};
PhotoShowOptions parsePhotoShowOptions(const QString &options);

// The pictures of a folder that the show lists: names ending in ".jpg", ".gif"
// or ".jpeg" without regard to case, in alphabetical order without regard to case.
QStringList photoShowPictures(const QString &folder);

// How the page names a picture copied into media\img: its site name, with
// anything outside letters, digits and "-._~" percent-encoded so that it
// stands safely in the script's strings and in the src attribute.
QString photoShowPictureUrl(const QString &fileName);

// Fills the text of a freshly copied photo-show model: the picture list, the
// count, the first picture, the timer and the fading. An automatic show loses
// its arrow blocks; a show that is not manual also loses every copy of the two
// template box texts. pictures are the files' names as listed (not yet
// turned into site names); there is at least one.
QString fillPhotoShow(QString text, const QStringList &pictures, const PhotoShowOptions &options,
                        bool automatic, const QString &forwardBox, const QString &backBox);

// Gives up a photo-show page that could not be finished: the failure's message
// (when there is one), the page file removed, the pictures this show copied
// anew removed, bConferma False.
void giveUpPhotoShowPage(const QString &P, const QString &message = QString());
// The show was made whole: its pictures stay whatever comes next.
void photoShowPicturesKept();
// The message of a file step that failed while the page was being made: the
// number, the file and its cause.
QString photoShowFailureText(const FileError &failure);

// The generation stretch of the page creation on the freshly copied page P:
// asks the options and the folder (which copies the pictures), fills P and
// opens it. Answers bConferma True and sRisultato = P, or gives up with
// bConferma False and P removed.
void photoShowGeneration(const QString &P);

} // namespace veld
