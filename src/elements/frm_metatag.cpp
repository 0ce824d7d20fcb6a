/*
 * Puts a search-engine description and keyword list into the open page as two META tags right
 * after its HEAD tag. metaTagPageText does the text work on a copy of the page: it drops any
 * DESCRIPTION or KEYWORDS META tags already there, then inserts new ones whose values are folded
 * onto one line and escaped. The dialog only checks that both boxes hold text, fetches the page
 * through Get_Editor_Html and hands the new text to Rewrite_Open_Page.
 */
#include "elements/frm_metatag.h"

#include "common/editor_html.h"
#include "common/markup_escape.h"
#include "elements/geometry_commands.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"Automatic Insert into Search Engine", "/_HELP/_6_Ins MetaTag.htm"},
};

QString metaValue(const QString &text)
{
    QString folded = text;
    // CRLF pairs go first so each becomes a single blank: "a\r\nb" gives "a b", not "a  b".
    folded.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    folded.replace(u'\r', u' ');
    folded.replace(u'\n', u' ');
    return escapeHtmlAttribute(folded);
}

QString metaTag(const char *name, const QString &value)
{
    return QStringLiteral("<META NAME=\"") + QString::fromLatin1(name) + QStringLiteral("\" CONTENT=\"") + metaValue(value)
           + QStringLiteral("\">");
}
} // namespace

QString metaTagPageText(const QString &page, const QString &description, const QString &keywords)
{
    // A META tag whose name is DESCRIPTION or KEYWORDS, in any spelling the page holds.
    static const QRegularExpression earlier(
        QStringLiteral("<META\\b[^>]*?\\bNAME\\s*=\\s*[\"']?(DESCRIPTION|KEYWORDS)\\b[^>]*>(\\r\\n)?"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = page;
    // Only the exact spellings "<head>" and "<HEAD>" are found; any other casing, or a HEAD tag
    // with attributes, leaves head at -1 and the result empty.
    text.replace(QStringLiteral("<head>"), QStringLiteral("<HEAD>"));
    // Removes every matching tag anywhere in the text, together with one CRLF right after it; the
    // \b after the name keeps a tag named, say, DESCRIPTIONS in place.
    text.remove(earlier);
    const qsizetype head = text.indexOf(QStringLiteral("<HEAD>"));
    if (head < 0)
        return {};
    // 6 is the length of "<HEAD>", so the new tags follow it directly, DESCRIPTION before
    // KEYWORDS.
    const qsizetype after = head + 6;
    return text.left(after) + metaTag("DESCRIPTION", description) + metaTag("KEYWORDS", keywords) + text.mid(after);
}

frm_MetaTag::frm_MetaTag(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_MetaTag"));
    setWindowTitle(QStringLiteral("Automatic Insert into Search Engine"));
    txtDescr = new QPlainTextEdit(this);
    txtParole = new QPlainTextEdit(this);
    txtDescr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtParole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdConferma = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmdConferma->setDefault(true);
    cmdAnnulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Automatic Insert into Search Engine"));
    setCaptionHelp(kCaptionHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Description of          the current Page"), this));
    layout->addWidget(txtDescr);
    layout->addWidget(new QLabel(QStringLiteral("Keywords       (separated by spaces)"), this));
    layout->addWidget(txtParole);
    layout->addLayout(rightAlignedRow({cmdConferma, cmdAnnulla, cmdHelp}));
    connect(cmdConferma, &QPushButton::clicked, this, &frm_MetaTag::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frm_MetaTag::cmdAnnulla_Click);
}

void frm_MetaTag::cmdConferma_Click()
{
    if (txtDescr->toPlainText().trimmed().isEmpty() || txtParole->toPlainText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
        return;
    }
    QString html;
    Get_Editor_Html(html);
    const QString text = metaTagPageText(html, txtDescr->toPlainText(), txtParole->toPlainText());
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("The page has no HEAD tag: the search-engine data cannot be added."),
               mb::OKOnly | mb::Exclamation);
        return;
    }
    // When the rewrite fails the dialog stays open with the user's text still in the boxes.
    if (!Rewrite_Open_Page(text))
        return;
    accept();
}

void frm_MetaTag::cmdAnnulla_Click()
{
    reject();
}

} // namespace veld
