#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The site's own search: the search form of a page, the search script and its
// pictures copied into the site, and the index of the words of the published
// pages written into the script's data block.
namespace veld {

class MainForm;

// The search form (CR LF inside, removed before it is pasted).
extern const QString kTxtMotoreRicerca;
// The files the site gets from the system's script folder, the script first.
extern const QStringList kSearchEngineFiles;

// The description of a word's entry from its context (the cleaned run it was
// found in, lower case).
QString searchEntryDescription(const QString &context, const QString &word);

// The text a visitor sees on a page, in runs as it reads on: the body's text
// inside and outside every element (a run ends where a block or a picture
// breaks the line; a line break reads as a blank), a picture's caption as a
// run of its own; nothing of scripts, styles and comments. False when the
// page has no BODY.
bool forEachShownText(QStringView page, const std::function<void(QStringView)> &run);

// Indexes one published page: its words go into the entry text as entries
// numbered after `count`. False when the page has no BODY.
bool indexSearchPage(const QString &pageText, const QString &pageName, int &count, QString &entries);

// Whether a file of the site folder is a published page the index reads.
bool isIndexedPageName(const QString &fileName);

// The data block: the four picture paths, the count and the entries.
QString searchIndexBlock(int count, const QString &entries);

// The script text with the data block (searchIndexBlock) placed after its
// opening marker, then lineEnd; only lineEnd when the template lacks a marker.
// Built by appending, so the entries are copied once.
QString searchScriptText(const QString &templateText, int count, const QString &entries,
                         const QString &lineEnd = QString());

// Builds the index of the open website into its SearchEngine.js from the
// script template; on failure tries again, at most three times in all, then
// gives up, leaving the plain script and the mode as they are.
void Build_Search_Index(const QString &templateText);
// Copies the script and its pictures into the website and builds the index.
void Install_Search_Engine_Files();
// Saves the open page, then, in a website that has the search script, builds
// the index again from the pages as saved: what leaves the editor next (a
// publication, an export) carries an index of the pages it carries. False
// when the page was not saved.
bool saveWithSearchIndex();
// Insert > Internal Search Engine.
void mnu_motore_ricerca_Click();

// Failed attempts since the last completed build (tests reset it).
int &nTentativiIndice();

void Connect_Search_Commands(MainForm &form);

} // namespace veld
