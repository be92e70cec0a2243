#pragma once
// Runs the events waiting in the queue and returns; keeps the window alive inside long work.
void ProcessPendingEvents();
