/*
 * Keeps one page widget for each caption and shows the one whose index is current on the tab bar.
 * User picks and SetTab both change the bar, whose signal runs ShowPage. Pointer moves over the
 * bar and the pages go through one event filter, which reports them in twips from the container's
 * corner.
 */
#include "window/toolkit/tab_container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "window/toolkit/twips.h"

TabContainer::TabContainer(QWidget* parent, const QStringList& captions)
    : QWidget(parent), tabBar_(new QTabBar(this)) {
    tabBar_->setExpanding(true);
    // The frame drawn in paintEvent takes the place of the bar's base line.
    tabBar_->setDrawBase(false);
    tabBar_->setMouseTracking(true);
    tabBar_->installEventFilter(this);
    // Tabs and pages are added in step, so a tab's index is also its page's.
    for (const QString& caption : captions) {
        tabBar_->addTab(caption);
        auto* page = new QWidget(this);
        page->setMouseTracking(true);
        page->installEventFilter(this);
        pages_.push_back(page);
    }
    setMouseTracking(true);
    // The pages are newer than the bar and fill the whole container, so without this they would
    // cover it.
    tabBar_->raise();
    connect(tabBar_, &QTabBar::currentChanged, this, &TabContainer::ShowPage);
    // The first tab became current before the signal was connected, so its page has to be shown
    // here.
    ShowPage(tabBar_->currentIndex());
}

int TabContainer::Tab() const {
    return tabBar_->currentIndex();
}

void TabContainer::SetTab(int index) {
    tabBar_->setCurrentIndex(index);
}

void TabContainer::ShowPage(int index) {
    // An index of -1, as from a bar without tabs, matches no page.
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == index);
}

bool TabContainer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && onMouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        const QPointF p = static_cast<QWidget*>(watched)->mapTo(this, move->position());
        onMouseMove(ButtonMask(*move), ShiftMask(*move), static_cast<float>(p.x() * kTwipsPerPixel),
                    static_cast<float>(p.y() * kTwipsPerPixel));
    }
    // The move is only observed: the watched widget still gets it.
    return QWidget::eventFilter(watched, event);
}

void TabContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tabBar_->setGeometry(0, 0, width(), tabBar_->sizeHint().height());
    for (QWidget* page : pages_) page->setGeometry(rect());
}

void TabContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame overlaps the bar's last pixel row, so that they join: a bar 30 high in a container
    // 200 high gives top 29 and a frame 171 high.
    const int top = tabBar_->height() - 1;
    frame.rect = QRect(0, top, width(), height() - top);
    frame.tabBarSize = tabBar_->size();
    frame.shape = tabBar_->shape();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}
