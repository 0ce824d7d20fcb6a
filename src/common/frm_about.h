#pragma once

#include "common/veld_dialog.h"

class QPushButton;

namespace veld {

inline constexpr int HKEY_LOCAL_MACHINE = 2;

// The About box; "System Info..." starts the system-information tool.
class frmAbout : public VeldDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QPushButton *cmdOk;
    QPushButton *cmdSysInfo;

    void cmdOk_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // Reads a text value of the settings store; KeyVal is "" when it fails.
    bool GetKeyValue(int KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                     QString &KeyVal);
};

// Tools this system offers in place of the Windows one, searched on PATH.
QString findSystemInfoTool();

} // namespace veld
