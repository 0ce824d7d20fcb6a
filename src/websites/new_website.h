#pragma once

// File > New Website: a folder under the install root named after the website,
// the system pages and media copied into it, a home page made from the
// home-page model, opened in Create mode.
namespace veld {

// bConferma is true afterwards when a website was made and opened.
void Crea_Website();
// The menu command: Crea_Website, then the new folder loses the cascade-menu
// files of the system folder, the page is saved and the site tree reloaded.
void Nuovo_Website_Click();

} // namespace veld
