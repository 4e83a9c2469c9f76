#pragma once
// What screen readers find in the program's windows: each label and picture
// of a layout table with a name and a role (a label that answers clicks is a
// button, with a press action), and spoken notices when a mode changes.
#include <QString>

class QWidget;

namespace kelvo {

// Makes the kit's labels and pictures known to the accessibility framework;
// the controls builder calls it, more calls change nothing.
void installScreenReaderSupport();

// Gives every control of a window that names nothing of itself (no tooltip,
// no caption) the name of the control at its place. The picture of a button
// reads as the hot spot that shows over it now (where one place holds the
// buttons of two states, the state the window shows). Labels read their
// tooltip or caption as they are now.
void nameControlsForScreenReaders(QWidget& window);

// Tells screen readers that the window's state changed, in words.
void announceToScreenReaders(QWidget& window, const QString& text);

}  // namespace kelvo
