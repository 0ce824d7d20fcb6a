#pragma once

#include <QString>

// Going to another page of the open website, and the Pages menu state.
namespace veld {

// Pages > Go to Page...: the page picker in mode "VAI", then the chosen page.
void Go_Videata_Click();
// Whether Add Page and Rename Page apply to the open page's file name (relative
// to the website folder): ordinary and popup pages only.
bool Page_Takes_Group_Commands(const QString &name);
// The Pages menu opens: Add Page and Rename Page only for ordinary and popup pages.
void vid_click();
// The open page's path with the website folder removed (found without regard
// to case), "" when the path does not hold the folder.
QString Leggi_Nome_Doc_Cor();

} // namespace veld
