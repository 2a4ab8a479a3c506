#pragma once

#include <QByteArray>
#include <QString>

// The legacy Arabic code page (Windows-1256), in which text files without a
// byte-order mark are written.
QString decodeLegacyText(const QByteArray& bytes);
