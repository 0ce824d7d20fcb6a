#pragma once

#include "common/veld_dialog.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace veld {

// Blocks of the user's own HTML on the open page: each is kept as it was
// typed in a file of the site's picture folder, and a placeholder picture marks
// its place in the page; the publishing export puts the block there.
class frmHTML : public VeldDialog {
    Q_OBJECT
public:
    explicit frmHTML(QWidget *parent = nullptr);

    QComboBox *cmbScript;
    QPlainTextEdit *txtHtml;
    QPushButton *cmbAdd;
    QPushButton *cmdDelete;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void Timer1_Timer();
    void cmbScript_DropDown();
    void cmbScript_Click();
    void cmbAdd_Click();
    void cmdDelete_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }

private:
    // The chosen block's number; 0 when none is chosen.
    int chosenBlock() const;
};

// The name that ties blocks to a page, from its editing twin's path.
QString Page_Key(const QString &twinPath, const QString &siteFolder);
// The block file of a page key and number.
QString blockFile(const QString &siteFolder, const QString &pageKey, int number);
// The numbers of the page's block files in the listed names (all-digit
// remainders only), in increasing order.
QList<int> blockNumbers(const QStringList &names, const QString &pageKey);
// The highest block number of the open page; 0 without blocks.
int highestBlockNumber(const QString &siteFolder, const QString &pageKey);
// The placeholder of a block: the picture template with its picture, the
// element name "html_ext" + number, the z-index and the place.
QString blockPlaceholder(const QString &picturePath, int number, const QString &zIndex, const QString &left,
                          const QString &top);
// Writes a new block of the open page with its placeholder picture pasted at
// the end of the body; false (told) when a file could not be written.
bool addBlock(const QString &html, const QString &picture, const QString &left, const QString &top);

// Takes block n's placeholder out of the page text (an IMG or SPAN naming
// "html_ext" + n whose picture is EXT_HTML); the text unchanged without one.
QString Remove_Ext_Html_Placeholder(QString &pageHtml, int number);

void mnu_external_html_dialog();

} // namespace veld
