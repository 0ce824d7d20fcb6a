#pragma once

#include "modes_fixture.h"

#include "app/main_views.h"
#include "platform/views/surface_view.h"
#include "platform/web_view_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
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

// The main window on screen as the program shows it: its own views where its
// layout puts them, the Products page open in Create mode. Keys go where the
// keyboard is, as the user's do.
class MainWindowViewFixture : public ModesFixture {
protected:
    void showProducts(const QString &html, const QSize &size = QSize(1000, 760))
    {
        prepareWebEngine();
        page(products, html);
        // The page's picture, a real one for the view to show.
        drive.put(site + QStringLiteral("media\\img\\p.gif"), pngBytes(100, 80));

        attachMainWindowViews(&form);
        form.resize(size);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        view = form.findChild<SurfaceView *>();
        ASSERT_TRUE(view);
        openInCreateMode(QStringLiteral("_4_Products.htm"));
        ASSERT_TRUE(waitFor([&] { return surface()->isLoaded() && view->isVisible() && view->showsModel(); }));
    }

    EditingSurface *surface() const { return form.DHTMLEdit1; }
    QWidget *input() const { return view->focusProxy(); }
    QString html() const { return surface()->DocumentHTML(); }
    TextRange selection() const { return surface()->DOM().selection().createRange(); }
    HtmlElement named(const QString &name, int which = 0) const
    {
        return surface()->DOM().getElementsByName(name).value(which);
    }

    // Where an element of the page stands in the view.
    QPoint centreOf(const QString &selector) const
    {
        const QRect r = elementRect(view->page(), selector);
        EXPECT_FALSE(r.isEmpty()) << selector.toStdString();
        return r.center();
    }
    void click(const QPoint &at) { QTest::mouseClick(input(), Qt::LeftButton, {}, at); }

    // A key pressed, and text typed, where the keyboard is now.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "the keyboard is nowhere";
        QTest::keyClick(target, k, modifiers);
    }
    void type(const QString &text)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "the keyboard is nowhere";
        QTest::keyClicks(target, text);
    }

    SurfaceView *view = nullptr;
};

} // namespace veld::test
