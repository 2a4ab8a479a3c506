#include "coder/tasks/UCodedFile.h"

#include <QSaveFile>

namespace {

QString csvField(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
        return field;
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QByteArray csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return (quoted.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QString writeCsvFile(const QString& path, const QStringList& header, qint64 rows,
                     const std::function<QStringList(qint64 row)>& fieldsOf) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    file.write("\xEF\xBB\xBF");
    file.write(csvLine(header));
    for (qint64 row = 0; row < rows; ++row)
        file.write(csvLine(fieldsOf(row)));
    if (!file.commit())
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    return {};
}
