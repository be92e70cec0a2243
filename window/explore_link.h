#pragma once
// What the exploring view is given of the main window: its settings as a Setup, word when they
// change, and a way to write a range into its grid fields. The view knows no more of it.
#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "setup/setup.h"

struct ExploreLink {
    // The main window's settings as they are now.
    std::function<Setup()> setup;
    // Has `changed` called, in the receiver's context, whenever the expression, the grid fields,
    // the colours or Log Scale may have changed; for as long as the receiver lives.
    std::function<void(QObject* receiver, const std::function<void()>& changed)> watch;
    // Writes the texts into the main window's x minimum, x maximum, y minimum and y maximum
    // fields, in that order.
    std::function<void(const std::array<std::string, 4>& texts)> useRange;
};
