/*
 * Sets up a built window for keyboard and screen-reader use, working on the form's public controls
 * and keeping no state of its own. Names, label buddies and the Tab order are set once, from fixed
 * tables that rely on the index order of the form's control arrays. The descriptions of the plot
 * and the legend stay live instead, through callbacks on the readout labels. Enter is handled by
 * an event filter that each button owns.
 */
#include "window/accessibility.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <array>
#include <vector>

#include "window/frm_zephyl.h"
#include "window/toolkit/accessibility_text.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/qt_text.h"
#include "window/toolkit/tab_container.h"
#include "window/toolkit/text_box.h"

namespace {

// The button is both the parent and the target, so the filter is deleted with it and button_
// cannot outlive its object.
class EnterClicks : public QObject {
  public:
    explicit EnterClicks(QAbstractButton* button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // A held key clicks once, as a held Space does.
        if (!key->isAutoRepeat()) button_->click();
        // Repeats are swallowed too; passed on, they would reach the button's own key handling.
        return true;
    }

  private:
    QAbstractButton* button_;
};

// The label's caption carries a colon or a trailing space that a listener need not hear.
void Name(QWidget* control, CaptionLabel* label, const QString& name) {
    // The explicit name takes precedence over the buddy's caption for a listener.
    if (label != nullptr) label->setBuddy(control);
    control->setAccessibleName(name);
}

// Relies on Text1 holding the eight fields in a row from kXMin, X-direction first, in the order of
// columns. Row 1, column 2 is kXMin + 1 * 4 + 2 = kXMin + 6, named "Y-direction Spacing".
void NameGridFields(FrmZephyl& f) {
    const std::array<QString, 2> rows{QStringLiteral("X-direction"), QStringLiteral("Y-direction")};
    const std::array<QString, 4> columns{QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                                         QStringLiteral("Spacing"), QStringLiteral("# of lines")};
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < columns.size(); ++column) {
            f.Text1[kXMin + row * columns.size() + column]->setAccessibleName(
                rows[row] + QLatin1Char(' ') + columns[column]);
        }
    }
    // A label has one buddy: each row label takes its row's first field, each column heading
    // the X-direction field under it.
    f.Label1[0]->setBuddy(f.Text1[kXMin]);
    f.Label1[2]->setBuddy(f.Text1[kYMin]);
    for (size_t column = 0; column < columns.size(); ++column) {
        // Column 0 leads to the field that Label1[0] already has; a field may be the buddy of
        // several labels.
        f.Label1[3 + column]->setBuddy(f.Text1[kXMin + column]);
    }
}

void NameAnchors(FrmZephyl& f) {
    // By button index; the places run first, quarter, middle, three-quarter, last.
    const std::array<QString, 5> places{
        QStringLiteral("First Color"), QStringLiteral("Middle Color"), QStringLiteral("Last Color"),
        QStringLiteral("Quarter Color"), QStringLiteral("Three-Quarter Color")};
    // Along the scale from first to last the indices run 0, 3, 1, 4, 2; SetReadingOrder walks them
    // in reverse.
    for (size_t k = 0; k < places.size(); ++k) f.pic1[k]->setAccessibleName(places[k]);
}

}  // namespace

void ClickOnEnter(QAbstractButton* button) {
    // A second call for the same button adds another filter, but one press still clicks once, as
    // the filter that handles it stops the event.
    button->installEventFilter(new EnterClicks(button));
}

void NameControls(FrmZephyl& f) {
    Name(f.TxtExpression, f.Label1[1], QStringLiteral("f(x,y) ="));
    Name(f.CmbEquations, f.Label5, QStringLiteral("Pre-defined Equations"));
    NameGridFields(f);
    Name(f.PicHoleColor, f.Label6, QStringLiteral("Hole Color"));
    Name(f.CmbColorSchemes, f.Label3, QStringLiteral("Color Schemes"));
    Name(f.CmbMix, f.Label2[1], QStringLiteral("Color Mixing"));
    Name(f.TxtLevels, f.Label4, QStringLiteral("Levels"));
    // The caption is copied here once, so a later change to it is not followed.
    f.TxtLevels->setAccessibleDescription(ToQString(f.Label2[4]->Caption()));
    NameAnchors(f);
    f.Picture1->setAccessibleName(QStringLiteral("Plot"));
    f.Piccolor->setAccessibleName(QStringLiteral("Color Legend"));
}

void SetReadingOrder(FrmZephyl& f) {
    std::vector<QWidget*> order{f.SSTab1->TabBar(), f.CmbEquations, f.TxtExpression};
    order.insert(order.end(), f.Text1.begin(), f.Text1.end());
    order.insert(order.end(), {f.PicHoleColor, f.Chklogged, f.CmbColorSchemes, f.CmbMix,
                               f.TxtLevels, f.CmdReverse});
    // The anchor buttons from the top of the legend down.
    order.insert(order.end(), {f.pic1[2], f.pic1[4], f.pic1[1], f.pic1[3], f.pic1[0]});
    order.insert(order.end(), {f.Piccolor, f.Command1, f.Picture1});
    // Each call places one widget right after another, so the pairs must be linked from front to
    // back. Writing i + 1 < size avoids an unsigned size - 1.
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void DescribeReadouts(FrmZephyl& f) {
    const auto describePlot = [&f] {
        f.Picture1->setAccessibleDescription(
            ReadoutDescription(f.LblChart->Caption(), f.LblZinfo->Caption()));
    };
    const auto describeLegend = [&f] {
        f.Piccolor->setAccessibleDescription(
            ReadoutDescription(f.Label7->Caption(), f.LblZinfo->Caption()));
    };
    f.LblChart->onCaptionChange = describePlot;
    f.Label7->onCaptionChange = describeLegend;
    // The z readout is part of both descriptions, so its change refreshes both. The two lambdas
    // are copied in because the locals are gone when the callback runs; the form they refer to
    // must still exist then.
    f.LblZinfo->onCaptionChange = [describePlot, describeLegend] {
        describePlot();
        describeLegend();
    };
    // The callbacks run on a caption change, so the captions already there are described now.
    describePlot();
    describeLegend();
}
