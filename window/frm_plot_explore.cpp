// The way from the plot, which has no axes, to its figure: a double click opens the exploring view
// at the plot's range, and the plot's tooltip says what its context menu offers.
#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>

#include "figure/view_range.h"
#include "plot/sampling.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

void FrmZephyl::ConnectPlotExplore() {
    Picture1->setToolTip(
        QStringLiteral("Right-click: copy, save, export, figure, explore, expression language; "
                       "double-click: explore"));
    Picture1->installEventFilter(this);
}

bool FrmZephyl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Picture1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmZephyl::Picture1_DblClick() {
    if (!lastGrid_) return;  // no plot yet, so no range to explore
    const ViewRange plotRange = PointRange(lastGrid_->settings);
    plotMenu->MnuExplore_Click();
    ExploreView* view = plotMenu->Explorer();
    // Set only when it differs, so that Back does not step through the same range twice.
    if (view != nullptr && !(view->Range() == plotRange)) view->SetRange(plotRange);
}

ExploreLink FrmZephyl::ExplorerLink() {
    ExploreLink link;
    link.setup = [this] { return CurrentSetup(); };
    link.watch = [this](QObject* receiver, const std::function<void()>& changed) {
        connect(TxtExpression, &QLineEdit::textChanged, receiver, changed);
        connect(this, &FrmZephyl::ColorsChanged, receiver, changed);
        connect(Chklogged, &QCheckBox::toggled, receiver, changed);
        for (TextBox* field : Text1) connect(field, &QLineEdit::textChanged, receiver, changed);
    };
    link.useRange = [this](const std::array<std::string, 4>& texts) {
        const GridField fields[] = {kXMin, kXMax, kYMin, kYMax};
        for (size_t k = 0; k < texts.size(); ++k) Text1[fields[k]]->SetText(texts[k]);
    };
    return link;
}
