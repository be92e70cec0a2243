/*
 * Lets queued events, user input included, run before the caller's work continues.
 */
#include "window/toolkit/event_pump.h"

#include <QCoreApplication>

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
