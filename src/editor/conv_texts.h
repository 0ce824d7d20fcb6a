#pragma once

#include <QString>

// The fixed texts of the page save and its conversions: the messages a user
// may see and the marks the conversions look for in a page.
namespace veld::conv {
inline namespace texts {

// Marks in the editing twin.
inline const QString kClockPlaceholder = QStringLiteral("Date------and-------Time");
inline const QString kMenuPicture = QStringLiteral("cascade-menu.jpg");
inline const QString kMenuHolderPicture = QStringLiteral("media/img/menuvert.gif");
inline const QString kAudioFolder = QStringLiteral("media/audio/");
inline const QString kVideoFolder = QStringLiteral("media/video/");

// Why a page cannot be published.
inline const QString kCannotPublish = QStringLiteral("The page cannot be published: ");
inline const QString kTooManyImages = kCannotPublish + QStringLiteral("it holds more than 100 positioned images.");
inline const QString kTooManyMedia =
    kCannotPublish + QStringLiteral("it holds more than 100 media objects of one kind.");
inline const QString kTooManyLinkedPictures =
    kCannotPublish + QStringLiteral("it holds more than 100 linked pictures.");
inline const QString kBadStyle =
    kCannotPublish + QStringLiteral("the style of an image cannot be read (a property without its end).");
inline const QString kBadName =
    kCannotPublish + QStringLiteral("the name of an image is not followed by its source (\"src=\").");
inline const QString kNoSource = kCannotPublish + QStringLiteral("an image has no source (\"src\").");
inline const QString kBadLink = kCannotPublish + QStringLiteral("a link around an image has no end (\">\").");
inline const QString kBadMenu =
    kCannotPublish + QStringLiteral("the cascade menu file reference.js of the website cannot be read.");
inline const QString kLinkNotClosed = QStringLiteral("ERROR: </A> not found!");
inline const QString kTagNotClosed = QStringLiteral("ERROR NOT FOUND: >");
inline const QString kEmbedNotClosed = QStringLiteral("Conversion ERROR -> EMBED: NOT FOUND >");
inline const QString kLinkedPictureNotClosed = QStringLiteral("Conversion ERROR -> A HREF >");
inline const QString kFullMemory = QStringLiteral("Be careful: full memory. Close all applications.");

// The save's own messages.
inline const QString kNotSaved = QStringLiteral("The page could not be saved.");
inline const QString kTwinKeptUnpublished =
    QStringLiteral("Your page is saved; its published copy is left as it was until the page can be published.");

} // namespace texts
} // namespace veld::conv
