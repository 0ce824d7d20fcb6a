#pragma once

#include "modes_fixture.h"

#include "platform/views/surface_view.h"
#include "platform/web_view_test_support.h"

#include <memory>

namespace veld::test {

// The website "Shop" with the Products page shown in the real editing view, in
// Create mode, for tests that click and type as the user does.
class EditingViewFixture : public ModesFixture {
protected:
    // Writes the Products page and opens it in the view.
    void showProducts(const QString &html)
    {
        prepareWebEngine();
        page(products, html);
        view = std::make_unique<SurfaceView>();
        view->resize(800, 600);
        view->show();
        view->attach(form.DHTMLEdit1);
        openInCreateMode(QStringLiteral("_4_Products.htm"));
        ASSERT_TRUE(waitFor([&] { return surface()->isLoaded() && view->showsModel(); }));
    }

    EditingSurface *surface() const { return form.DHTMLEdit1; }

    // Where the words stand in the view.
    QRect wordRect(const QString &word) const
    {
        const QVariantList r = runScript(view->page(), QStringLiteral(
            "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
            "while((n=w.nextNode())){var i=n.data.indexOf('%1');if(i<0)continue;"
            "var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+%2);var b=r.getBoundingClientRect();"
            "return [b.left,b.top,b.width,b.height];}return [];})()").arg(word).arg(word.size())).toList();
        if (r.size() != 4)
            return {};
        return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
    }

    // A click just before the words' first letter, then Shift+Right over them.
    void selectWord(const QString &word)
    {
        const QRect r = wordRect(word);
        ASSERT_FALSE(r.isEmpty()) << word.toStdString();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(r.left() + 1, r.center().y()));
        ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && !selection().isControlRange(); }));
        for (int i = 0; i < word.size(); ++i)
            QTest::keyClick(input(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_TRUE(waitFor([&] { return selection().text() == word; })) << selection().text().toStdString();
    }
    QWidget *input() const { return view->focusProxy(); }
    QString html() const { return surface()->DocumentHTML(); }
    TextRange selection() const { return surface()->DOM().selection().createRange(); }

    std::unique_ptr<SurfaceView> view;
};

} // namespace veld::test
