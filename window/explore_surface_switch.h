#pragma once
// The exploring view's "Map | Surface" switch: two exclusive buttons, each with a key of its own
// (Ctrl+1, Ctrl+2) anywhere in the view.
#include <QWidget>

class QPushButton;

enum class ExploreMode { Map, Surface };

class ExploreSurfaceSwitch : public QWidget {
    Q_OBJECT
  public:
    explicit ExploreSurfaceSwitch(QWidget* parent);

    QPushButton* CmdMap;
    QPushButton* CmdSurface;

    ExploreMode Mode() const;
    // Shows the mode; says Changed only when it is new.
    void SetMode(ExploreMode mode);

  Q_SIGNALS:
    void Changed(ExploreMode mode);
};
