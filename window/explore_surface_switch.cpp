/*
 * Builds two checkable buttons in an exclusive group and reports which one is on. The buttons'
 * checked state is the only record of the mode: clicks, shortcuts and SetMode all change it, and
 * the group's buttonToggled signal turns that into one Changed.
 */
#include "window/explore_surface_switch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

QPushButton* ModeButton(QWidget* parent, const QString& text, const QKeySequence& keys,
                        const QString& description) {
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setAutoDefault(false);
    // At once, not after a click's animation, and from anywhere in the view.
    auto* shortcut = new QShortcut(keys, parent);
    shortcut->setContext(Qt::WindowShortcut);
    // Checking, unlike clicking, does nothing when the button is on already, so a repeated key
    // sends no signal.
    QObject::connect(shortcut, &QShortcut::activated, button,
                     [button] { button->setChecked(true); });
    button->setAccessibleName(text);
    button->setAccessibleDescription(description);
    // NativeText writes the keys the way the platform's menus do.
    button->setToolTip(description + QStringLiteral(" (") +
                       keys.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    return button;
}

}  // namespace

ExploreSurfaceSwitch::ExploreSurfaceSwitch(QWidget* parent) : QWidget(parent) {
    CmdMap = ModeButton(this, QStringLiteral("Map"), QKeySequence(Qt::CTRL | Qt::Key_1),
                        QStringLiteral("The function as a level map"));
    CmdSurface = ModeButton(this, QStringLiteral("Surface"), QKeySequence(Qt::CTRL | Qt::Key_2),
                            QStringLiteral("The function as a surface: drag to turn it, the "
                                           "wheel zooms, Home turns it back"));
    // Checked before the signal is connected, so building the switch reports no change.
    CmdMap->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(CmdMap);
    group->addButton(CmdSurface);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(CmdMap);
    row->addWidget(CmdSurface);
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        // A switch toggles both buttons, one off and one on; only the one going on is passed
        // along, so listeners hear once.
        if (checked) Q_EMIT Changed(Mode());
    });
}

ExploreMode ExploreSurfaceSwitch::Mode() const {
    return CmdSurface->isChecked() ? ExploreMode::Surface : ExploreMode::Map;
}

void ExploreSurfaceSwitch::SetMode(ExploreMode mode) {
    (mode == ExploreMode::Surface ? CmdSurface : CmdMap)->setChecked(true);
}
