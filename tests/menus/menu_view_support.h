#pragma once

#include "platform/web_view_test_support.h"

#include <QWebEnginePage>
#include <QWidget>

namespace veld::test {

// The centre of the first element of the selector whose text is caption, in
// view coordinates; (-1, -1) while there is none or it is not shown.
inline QPoint centreOf(QWebEnginePage *page, const QString &selector, const QString &caption)
{
    const QVariantList r = runScript(page, QStringLiteral(
        "(function(){var e=Array.from(document.querySelectorAll('%1')).filter(function(x){"
        "return x.textContent==='%2';})[0]; if(!e) return []; var r=e.getBoundingClientRect();"
        "return [r.left+r.width/2, r.top+r.height/2, r.width, r.height];})()").arg(selector, caption)).toList();
    if (r.size() != 4 || r[2].toDouble() <= 0 || r[3].toDouble() <= 0)
        return {-1, -1};
    return {qRound(r[0].toDouble()), qRound(r[1].toDouble())};
}

// The pointer onto a top button until its sub-item shows, then down onto the
// sub-item in small steps until it is under the pointer; from the start again
// when the list closed on the way. Where the sub-item is, or (-1, -1) when it
// could not be reached.
inline QPoint pointToSubItem(QWidget *view, QWebEnginePage *page, const QString &button, const QString &sub)
{
    const auto under = [&](QPoint at) {
        return runScript(page, QStringLiteral("(function(){var e=document.elementFromPoint(%1,%2);"
                                              "return e ? e.textContent : '';})()")
                                   .arg(at.x())
                                   .arg(at.y()))
            .toString();
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QPoint top = centreOf(page, QStringLiteral(".vm-item"), button);
        QTest::mouseMove(view, QPoint(view->width() - 5, view->height() - 5));
        QTest::qWait(20);
        QTest::mouseMove(view, top);
        if (!waitFor([&] { return centreOf(page, QStringLiteral(".vm-sub-item"), sub).x() >= 0; }, 10000))
            continue;
        const QPoint item = centreOf(page, QStringLiteral(".vm-sub-item"), sub);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(view, top + (item - top) * step / 4);
            QTest::qWait(20);
        }
        if (waitFor([&] { return under(item) == sub; }, 10000))
            return item;
    }
    return {-1, -1};
}

// Where a visitor clicks for a button of the cascade menu, or for one of its
// sub-items (sub empty: the button itself); (-1, -1) when it does not show.
inline QPoint cascadeItemPoint(QWidget *view, QWebEnginePage *page, const QString &button, const QString &sub)
{
    if (!waitFor([&] { return centreOf(page, QStringLiteral(".vm-item"), button).x() >= 0; }))
        return {-1, -1};
    if (sub.isEmpty())
        return centreOf(page, QStringLiteral(".vm-item"), button);
    return pointToSubItem(view, page, button, sub);
}

} // namespace veld::test
