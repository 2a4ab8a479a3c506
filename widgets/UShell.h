#pragma once

#include <QString>

// Asks the desktop to open a web address in the user's browser. The outcome is not
// reported: a desktop without a browser simply opens nothing.
void openWebAddress(const QString& address);
