#include "platform/surface/page_writer.h"

namespace veld::surface {

namespace {

const QLatin1String kCrLf("\r\n");

// Appends c as a character reference when the page's code page lacks it.
void appendChar(QString &out, char32_t c)
{
    if (isAnsiChar(c)) {
        out += QChar(char16_t(c));
    } else {
        out += QLatin1String("&#");
        out += QString::number(uint(c));
        out += QLatin1Char(';');
    }
}

template <typename Fn>
void forEachCodePoint(QStringView text, Fn fn)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(c, text[i + 1]), i);
            ++i;
        } else {
            fn(char32_t(c.unicode()), i);
        }
    }
}

// Raw text: only the line ends and the code page are dealt with.
void appendRaw(QString &out, QStringView text)
{
    forEachCodePoint(text, [&](char32_t c, qsizetype i) {
        if (c == '\r') {
            out += kCrLf;
        } else if (c == '\n') {
            if (i == 0 || text[i - 1] != QLatin1Char('\r'))
                out += kCrLf;
        } else {
            appendChar(out, c);
        }
    });
}

void appendAttributeValue(QString &out, QStringView value)
{
    forEachCodePoint(value, [&](char32_t c, qsizetype) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        default: appendChar(out, c);
        }
    });
}

bool alwaysQuoted(QStringView name)
{
    return name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0;
}

bool needsQuotes(QStringView value)
{
    if (value.isEmpty())
        return true;
    for (QChar c : value)
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('`'))
            return true;
    return false;
}

void appendAttribute(QString &out, const Attribute &a)
{
    out += QLatin1Char(' ');
    out += a.name;
    out += QLatin1Char('=');
    if (alwaysQuoted(a.name) || needsQuotes(a.value)) {
        out += QLatin1Char('"');
        appendAttributeValue(out, a.value);
        out += QLatin1Char('"');
    } else {
        appendAttributeValue(out, a.value);
    }
}

void appendStartTag(QString &out, const Node &e)
{
    out += QLatin1Char('<');
    out += e.tag;
    int styleIndex = -1;
    int altIndex = -1;
    int srcIndex = -1;
    if (e.tag == QLatin1String("IMG")) {
        styleIndex = e.attributeIndex(u"style");
        altIndex = e.attributeIndex(u"alt");
        srcIndex = e.attributeIndex(u"src");
    }
    if (styleIndex >= 0)
        appendAttribute(out, e.attributes[styleIndex]);
    // A positioned picture's published copy is rebuilt from its "alt" onward, so
    // an alt written after src would cost the picture: alt goes in front of src.
    const bool altFirst = altIndex >= 0 && srcIndex >= 0 && altIndex > srcIndex;
    for (int i = 0; i < e.attributes.size(); ++i) {
        if (i == styleIndex || (altFirst && i == altIndex))
            continue;
        if (altFirst && i == srcIndex)
            appendAttribute(out, e.attributes[altIndex]);
        appendAttribute(out, e.attributes[i]);
    }
    out += QLatin1Char('>');
}

void appendNode(QString &out, const Node &n);

void appendChildren(QString &out, const Node &n)
{
    for (const NodePtr &c : n.children)
        appendNode(out, *c);
}

void appendNode(QString &out, const Node &n)
{
    switch (n.kind) {
    case NodeKind::Document:
        appendChildren(out, n);
        return;
    case NodeKind::Text:
        appendEscapedText(out, n.text);
        return;
    case NodeKind::Comment:
        out += QLatin1String("<!--");
        appendRaw(out, n.text);
        out += QLatin1String("-->");
        return;
    case NodeKind::Element:
        break;
    }
    appendStartTag(out, n);
    if (isVoidElement(n.tag))
        return;
    // A line break right after these start tags is dropped by every reader:
    // write one more so that the content's own break survives.
    if ((n.tag == QLatin1String("PRE") || n.tag == QLatin1String("TEXTAREA")
         || n.tag == QLatin1String("LISTING"))
        && !n.children.empty() && n.children.front()->kind == NodeKind::Text
        && n.children.front()->text.startsWith(QLatin1Char('\n')))
        out += kCrLf;
    if (isRawTextElement(n.tag)) {
        for (const NodePtr &c : n.children)
            if (c->kind == NodeKind::Text)
                appendRaw(out, c->text);
    } else {
        appendChildren(out, n);
    }
    out += QLatin1String("</");
    out += n.tag;
    out += QLatin1Char('>');
}

} // namespace

void appendEscapedText(QString &out, QStringView text)
{
    forEachCodePoint(text, [&](char32_t c, qsizetype i) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        case '\r': out += kCrLf; break;
        case '\n':
            if (i == 0 || text[i - 1] != QLatin1Char('\r'))
                out += kCrLf;
            break;
        default: appendChar(out, c);
        }
    });
}

QString writeDocument(const Node &document, const QString &doctype)
{
    QString out;
    out.reserve(4096);
    if (!doctype.isEmpty()) {
        out += QLatin1String("<!DOCTYPE ");
        out += doctype;
        out += QLatin1Char('>');
        out += kCrLf;
    }
    bool afterHtml = false;
    for (const NodePtr &c : document.children) {
        appendNode(out, *c);
        if (c->is(u"HTML"))
            afterHtml = true;
        else if (!afterHtml)
            out += kCrLf; // readers drop blanks before <HTML>, so this is stable
    }
    out += kCrLf;
    return out;
}

QString writeOuter(const Node &node)
{
    QString out;
    appendNode(out, node);
    return out;
}

QString writeInner(const Node &node)
{
    QString out;
    if (node.isElement() && isRawTextElement(node.tag)) {
        for (const NodePtr &c : node.children)
            if (c->kind == NodeKind::Text)
                appendRaw(out, c->text);
        return out;
    }
    appendChildren(out, node);
    return out;
}

} // namespace veld::surface
