#pragma once
// The plot's context menu used as a user does: a right click on the plot, the item chosen, and the
// file name typed into the dialog it opens.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <string_view>

#include "calculate_fixture.h"
#include "plot/grid_csv.h"

// Answers the plot's context menu and the file dialog an item opens, from the event loops they
// run. Each answer is given from a fresh timer, as it may open the next modal window itself.
class MenuUser {
  public:
    MenuUser() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start(5);
    }
    // The next menu: the item to choose (empty closes the menu with Escape), and the name to type
    // into the file dialog it opens.
    void Expect(const QString& nextItem, const QString& nextFileName) {
        item = nextItem;
        fileName = nextFileName;
        answered_ = nullptr;  // a new menu may come at the address of the last one
    }
    std::map<QString, bool> enabled;  // the items the menu showed, and whether they were enabled
    bool dialogSeen = false;
    QString dialogFolder, suggestedName;  // where the last dialog opened, and the name it offered
    QStringList nameFilters;              // the kinds of file the last dialog offered

  private:
    void Look() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (answered_ == menu) return;
            answered_ = menu;
            for (QAction* action : menu->actions()) enabled[action->text()] = action->isEnabled();
            QTimer::singleShot(0, menu, [this, menu] { Choose(menu); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            if (answered_ == dialog) return;
            answered_ = dialog;
            dialogSeen = true;
            QTimer::singleShot(0, dialog, [this, dialog] { TypeFileName(dialog); });
        }
    }
    void Choose(QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (!item.isEmpty() && action->text() == item && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    void TypeFileName(QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit == nullptr) return dialog->reject();
        dialogFolder = dialog->directory().absolutePath();
        suggestedName = edit->text();
        nameFilters = dialog->nameFilters();
        edit->clear();
        QTest::keyClicks(edit, fileName);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QString item, fileName;
    QTimer poll_;
    QObject* answered_ = nullptr;
};

class PlotMenuTest : public CalculateTest {
  protected:
    // A right click in the middle of the plot, through the window as the pointer gives it.
    void RightClickPlot(const QString& item, const QString& fileName = {}) {
        user.Expect(item, fileName);
        const QPoint centre = form->Picture1->mapTo(form.get(), form->Picture1->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, centre);
    }
    QString InDir(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QImage Plot() { return form->Picture1->Image().convertToFormat(QImage::Format_RGB32); }
    static std::string FileText(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
    }
    static std::string CsvOf(const GridResult& grid) {
        std::string text;
        WriteGridCsv(grid, [&text](std::string_view piece) {
            text.append(piece);
            return true;
        });
        return text;
    }

    MenuUser user;
    QTemporaryDir dir;
};
