#pragma once
// Pressing Calculate as a user does, with message boxes answered and recorded.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "plot/raster.h"
#include "window/toolkit/caption_label.h"
#include "window_fixture.h"

// Clicks OK on every message box that comes up while it lives, keeping texts, details and titles.
class MessageWatcher {
  public:
    MessageWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            texts.push_back(box->text().toStdString());
            details.push_back(box->informativeText().toStdString());
            titles.push_back(box->windowTitle().toStdString());
            buttonCounts.push_back(static_cast<int>(box->buttons().size()));
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(5);
    }
    std::vector<std::string> texts, details, titles;
    std::vector<int> buttonCounts;

  private:
    QTimer timer_;
};

class CalculateTest : public WindowTest {
  protected:
    // Writes minimum, maximum and lines of each direction; the spacing follows.
    void SetGrid(const char* xMin, const char* xMax, const char* xLines, const char* yMin,
                 const char* yMax, const char* yLines) {
        form->Text1[0]->SetText(xMin);
        form->Text1[1]->SetText(xMax);
        form->Text1[3]->SetText(xLines);
        form->Text1[4]->SetText(yMin);
        form->Text1[5]->SetText(yMax);
        form->Text1[7]->SetText(yLines);
    }
    void Calculate(const std::string& expression) {
        form->TxtExpression->SetText(expression);
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    }
    // The plot pixel in the middle of the cell whose lower left corner is (x, y).
    QRgb CellPixel(double x, double y, double xSpacing, double ySpacing) {
        const QImage& image = form->Picture1->Image();
        const PixelRect r = BoxPixels(form->Picture1->Scale(), image.width(), image.height(), x, y,
                                      x + xSpacing, y + ySpacing);
        return image.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    QRgb LevelPixel(int16_t level) { return ToPixel(LevelColor(form->Levels(), level)); }
    std::string Zinfo() const { return form->LblZinfo->Caption(); }

    MessageWatcher messages;
};
