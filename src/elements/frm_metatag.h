#pragma once

#include "common/veld_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace veld {

// A description and keywords for search engines: the META DESCRIPTION and
// KEYWORDS tags of the open page, written and loaded again by the dialog.
class frm_MetaTag : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_MetaTag(QWidget *parent = nullptr);

    QPlainTextEdit *txtDescr;
    QPlainTextEdit *txtParole;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    void escapePressed() override { cmdAnnulla_Click(); }
};

// The page text with one DESCRIPTION / KEYWORDS pair right after its HEAD tag:
// the pair it held before is taken out; the values are escaped for the
// attribute and their line breaks become blanks. "" when the text has no HEAD tag.
QString metaTagPageText(const QString &page, const QString &description, const QString &keywords);

} // namespace veld
