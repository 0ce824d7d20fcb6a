#pragma once

#include <QString>

// Password-protected pages and login areas: the login script block in a page's
// head, the login area at the end of its body, the site's copy of the login
// script, and the two Insert menu commands.
namespace veld {

class MainForm;

// The login area template box: broken into lines, joined again before use.
extern const QString kTxtAreaAccesso;
// The login area as it is pasted: the template without its CR LF pairs.
QString loginAreaHtml();
// What marks a page as holding a login area.
inline const QString kLoginAreaMark = QStringLiteral("onclick=ClickArea()");

// The head block that loads the site's Access.js and declares the click
// counter and flag of the login.
QString loginScriptBlock(const QString &siteFolder);

// The page text with "</Title>" and "</TITLE>" as "</title>" and, unless it
// already has a login area or refers to Access.js, the login script block
// right after its first "</title>".
QString prepareLoginPage(const QString &pageText, const QString &siteFolder);

// Copies the ready-made Access.js into the website's media\img when it has
// none (the user file is then the owner's only). True when the website has
// its Access.js afterwards. A failed copy is told and answers false.
bool copyAccessScripts(const QString &siteFolder);

// Writes the prepared text to the open page, loads it again, pastes the login
// area at the end of its body unless the text has one, and saves the page.
// False when the page could not be written, reloaded or saved.
bool writeLoginPage(const QString &testo);

// The open page is a protected page ("§_0_" once the website folder is removed).
bool isProtectedPageOpen();
inline const QString kNoLoginInProtectedPage =
    QStringLiteral("It is not possible to insert a Login Area in a Password-Protected Page");

// Insert > Password-Protected Page > Insert Login Area.
void mnu_login_Click();

void Connect_Protected_Commands(MainForm &form);

} // namespace veld
