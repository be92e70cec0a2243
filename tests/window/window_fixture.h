#pragma once
// A shown FrmZephyl after its start-up, and the user's ways of talking to it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "window/frm_zephyl.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/tab_container.h"
#include "window/toolkit/text_box.h"

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<FrmZephyl>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    // Empties the box with the keyboard, then types the text key by key.
    static void Retype(TextBox* box, const std::string& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // Picks an item from the opened list and confirms it with Enter, as a user does.
    static void Pick(DropDownList* list, int index) {
        list->showPopup();
        QAbstractItemView* view = list->view();
        view->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    void ShowPage(int page) { form->SSTab1->SetTab(page); }

    std::string Field(int i) const { return form->Text1[i]->Text(); }

    std::unique_ptr<FrmZephyl> form;
};
