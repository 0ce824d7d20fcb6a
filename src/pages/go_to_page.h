#pragma once

#include "editor/page_files.h" // Leggi_Nome_Doc_Cor

#include <QString>

// Going to another page of the open website, and the Pages menu state.
namespace veld {

// Pages > Go to Page...: the page picker in mode "VAI", then the chosen page.
void Go_Videata_Click();
// Whether Add Page and Rename Page apply to the open page's file name (relative
// to the website folder): ordinary and popup pages only.
bool pageTakesGroupCommands(const QString &name);
// The Pages menu opens: Add Page and Rename Page only for ordinary and popup pages.
void vid_click();

} // namespace veld
