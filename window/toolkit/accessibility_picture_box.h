#pragma once
// How assistive technology sees a picture box: a graphic described by what it shows, or, for a
// colour box, a button that can be pressed.

// Registers the interface with Qt's accessibility; safe to call more than once.
void InstallPictureBoxAccessibility();
