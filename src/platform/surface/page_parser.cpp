#include "platform/surface/page_parser.h"

#include <gumbo.h>

namespace veld::surface {

namespace {

QString fromPiece(const GumboStringPiece &p)
{
    return QString::fromUtf8(p.data, qsizetype(p.length));
}

QString tagName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(e.tag)).toUpper();
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    return fromPiece(piece).toUpper();
}

struct Converter {
    // Blank text that the reader moved into the body from behind </BODY>:
    // dropped, so that reading a written page back changes nothing.
    unsigned bodyEnd = 0;
    bool hasBodyEnd = false;
    bool tooDeep = false;
    bool frameset = false;

    NodePtr convertElement(const GumboNode *g, int depth);

    void convertChildren(const GumboVector &kids, Node &into, int depth)
    {
        for (unsigned i = 0; i < kids.length; ++i) {
            const auto *k = static_cast<const GumboNode *>(kids.data[i]);
            NodePtr n;
            switch (k->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                n = convertElement(k, depth + 1);
                break;
            case GUMBO_NODE_WHITESPACE:
                if (hasBodyEnd && k->v.text.start_pos.offset > bodyEnd)
                    continue;
                n = makeText(QString::fromUtf8(k->v.text.text));
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
                n = makeText(QString::fromUtf8(k->v.text.text));
                break;
            case GUMBO_NODE_COMMENT:
                n = makeComment(QString::fromUtf8(k->v.text.text));
                break;
            case GUMBO_NODE_DOCUMENT:
                break;
            }
            if (tooDeep)
                return;
            if (!n)
                continue;
            // Adjacent texts (a reader may split them) join into one node.
            if (n->kind == NodeKind::Text && !into.children.empty()
                && into.children.back()->kind == NodeKind::Text) {
                into.children.back()->text += n->text;
                continue;
            }
            n->parent = &into;
            into.children.push_back(std::move(n));
        }
    }
};

NodePtr Converter::convertElement(const GumboNode *g, int depth)
{
    if (depth > kMaxDepth) {
        tooDeep = true;
        return {};
    }
    const GumboElement &e = g->v.element;
    NodePtr n = makeElement(tagName(e));
    if (e.tag == GUMBO_TAG_FRAMESET)
        frameset = true;
    n->attributes.reserve(qsizetype(e.attributes.length));
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
        QString name = a->original_name.length ? fromPiece(a->original_name)
                                               : QString::fromUtf8(a->name);
        QString value = QString::fromUtf8(a->value);
        if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            value = normalizeStyle(value);
        n->attributes.append({std::move(name), std::move(value)});
    }
    convertChildren(e.children, *n, depth);
    return n;
}

const GumboNode *findChild(const GumboNode *parent, GumboTag tag)
{
    if (!parent || parent->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector &kids = parent->v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        const auto *k = static_cast<const GumboNode *>(kids.data[i]);
        if (k->type == GUMBO_NODE_ELEMENT && k->v.element.tag == tag)
            return k;
    }
    return nullptr;
}

QString doctypeText(const GumboDocument &d)
{
    if (!d.has_doctype)
        return {};
    QString text = QString::fromUtf8(d.name).toUpper();
    if (text.isEmpty())
        text = QStringLiteral("HTML");
    const QString pub = QString::fromUtf8(d.public_identifier);
    const QString sys = QString::fromUtf8(d.system_identifier);
    if (!pub.isEmpty()) {
        text += QStringLiteral(" PUBLIC \"") + pub + QLatin1Char('"');
        if (!sys.isEmpty())
            text += QStringLiteral(" \"") + sys + QLatin1Char('"');
    } else if (!sys.isEmpty()) {
        text += QStringLiteral(" SYSTEM \"") + sys + QLatin1Char('"');
    }
    return text;
}

GumboOptions options()
{
    GumboOptions o = kGumboDefaultOptions;
    o.max_errors = 0;
    return o;
}

} // namespace

// Blanks after </BODY> and at the end of a page are no content: a reader puts
// them at the end of the body, so they are cut before reading.
QString withoutTrailingBlanks(const QString &html)
{
    QString t = html;
    auto chopBlanks = [&t] {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1].isSpace())
            --n;
        t.truncate(n);
    };
    chopBlanks();
    static const QLatin1String endHtml("</html>");
    if (t.endsWith(endHtml, Qt::CaseInsensitive)) {
        const QString tag = t.right(endHtml.size());
        t.chop(endHtml.size());
        chopBlanks();
        t += tag;
    }
    return t;
}

ParsedPage parsePage(const QString &html)
{
    const QByteArray utf8 = withoutTrailingBlanks(html).toUtf8();
    const GumboOptions o = options();
    GumboOutput *out = gumbo_parse_with_options(&o, utf8.constData(), size_t(utf8.size()));
    ParsedPage page;
    page.document = makeDocument();
    if (!out)
        return page;

    Converter c;
    const GumboNode *body = findChild(out->root, GUMBO_TAG_BODY);
    if (body && body->v.element.original_end_tag.length > 0) {
        c.hasBodyEnd = true;
        c.bodyEnd = body->v.element.end_pos.offset;
    }
    c.convertChildren(out->document->v.document.children, *page.document, 0);
    page.doctype = doctypeText(out->document->v.document);
    page.frameset = c.frameset;
    page.tooDeep = c.tooDeep;
    gumbo_destroy_output(&o, out);
    return page;
}

std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOptions o = options();
    GumboTag context = contextTag.isEmpty()
                           ? GUMBO_TAG_BODY
                           : gumbo_tag_enum(contextTag.toLower().toLatin1().constData());
    if (context == GUMBO_TAG_UNKNOWN || context == GUMBO_TAG_HTML)
        context = GUMBO_TAG_BODY;
    o.fragment_context = context;
    GumboOutput *out = gumbo_parse_with_options(&o, utf8.constData(), size_t(utf8.size()));
    std::vector<NodePtr> nodes;
    if (!out)
        return nodes;
    Converter c;
    NodePtr holder = makeElement(QStringLiteral("DIV"));
    if (out->root && out->root->type == GUMBO_NODE_ELEMENT)
        c.convertChildren(out->root->v.element.children, *holder, 0);
    gumbo_destroy_output(&o, out);
    if (c.tooDeep)
        return nodes;
    while (!holder->children.empty())
        nodes.push_back(holder->take(0));
    return nodes;
}

} // namespace veld::surface
