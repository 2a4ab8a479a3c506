#include "platform/UCodePage.h"

#include <QStringDecoder>

QString decodeLegacyText(const QByteArray& bytes) {
    // Qt reaches the code page through ICU; a decoder is cheap and not shared between threads.
    QStringDecoder decoder("windows-1256");
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}
