#pragma once
// A tab container whose pages share its own coordinates: a control placed at (x, y) on a page
// sits at (x, y) from the container's top-left corner, under the tab strip's height included.
#include <QWidget>
#include <vector>

#include "window/toolkit/mouse_state.h"

class QTabBar;

class TabContainer : public QWidget {
    Q_OBJECT
  public:
    TabContainer(QWidget* parent, const QStringList& captions);

    QWidget* Page(int index) const { return pages_.at(index); }
    int Tab() const;
    void SetTab(int index);
    QTabBar* TabBar() const { return tabBar_; }

    // Pointer moves over the container's own surface: the tab strip and the pages' background.
    MouseMoveHandler onMouseMove;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowPage(int index);

    QTabBar* tabBar_;
    std::vector<QWidget*> pages_;
};
