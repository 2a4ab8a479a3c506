/*
 * Passes a web address to the desktop through Qt and ignores the outcome.
 */
#include "widgets/UShell.h"

#include <QDesktopServices>
#include <QUrl>

void openWebAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }
