#pragma once
// An exploring view opened over the window, and the waits and typing its tests share.
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <utility>

#include "plot_menu_fixture.h"
#include "window/explore_view.h"

inline constexpr int kWaitMs = 60000;  // generous: the machine is shared

class ExploreViewTest : public PlotMenuTest {
  protected:
    void TearDown() override {
        view.reset();
        PlotMenuTest::TearDown();
    }
    // The view on the window's text, shown, once its first picture is on show.
    void OpenView(ExploreEvaluator::Sampler sampler = {}) {
        view = std::make_unique<ExploreView>(form.get(), form->ExplorerLink(), std::move(sampler));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        WaitForView();
    }
    // Until the newest request's figure is on show.
    void WaitForView() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return view->Shown() != nullptr && !view->Evaluator().Busy(); }, kWaitMs));
    }
    // A field's text replaced as a user does it, then Enter.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    std::unique_ptr<ExploreView> view;
};
