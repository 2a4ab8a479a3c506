#include "coder/tasks/UCodedFile.h"

#include <QSaveFile>
#include <algorithm>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Quoted where a reader would otherwise split, join or trim it: a separator (a semicolon
// or a tab too, which a reader would count when it detects the separator), a quote, a
// line break, blanks at either end, a leading U+FEFF that a reader could take for a mark.
bool needsQuotes(const QString& field) {
    return std::any_of(
               field.begin(), field.end(),
               [](QChar c) { return c == u',' || c == u';' || c == u'\t' || c == u'"' || c == u'\n' || c == u'\r'; }) ||
           (!field.isEmpty() &&
            (isBlank(field.front()) || isBlank(field.back()) || field.front() == QChar::ByteOrderMark));
}

QString csvField(QString field) {
    // No text file holds a NUL: a strict reader would refuse the saved file.
    field.replace(QChar::Null, QChar::ReplacementCharacter);
    if (!needsQuotes(field))
        return field;
    return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QByteArray csvLine(const QStringList& fields) {
    // A record of one empty field would be an empty line, which readers skip.
    if (fields.size() == 1 && fields.constFirst().isEmpty())
        return "\"\"\r\n";
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return (quoted.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QString flagField(bool needsDetail, bool ambiguous, bool decidedDifferently) {
    QStringList flags;
    if (needsDetail)
        flags.append(QStringLiteral("needs more detail"));
    if (ambiguous)
        flags.append(QStringLiteral("ambiguous"));
    if (decidedDifferently)
        flags.append(QStringLiteral("decided differently"));
    return flags.join(u' ');
}

QString labelField(const TCodeSuggestion& suggestion) {
    return suggestion.decided > 0 ? QStringLiteral("decided before (%1)").arg(suggestion.decided) : suggestion.label;
}

bool reviewNeeded(bool coded, int score, bool remembered, bool flagged, int threshold) {
    return !coded || (score < threshold && !remembered) || flagged;
}

bool writeWhole(QFileDevice& file, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

QString writeCsvFile(const QString& path, const QStringList& header, qint64 rows,
                     const std::function<QStringList(qint64 row)>& fieldsOf) {
    // Unbuffered, with the rows gathered here: Qt's own buffer would let a disk that fills
    // up through to a file cut short and then committed.
    constexpr qsizetype kWriteSize = 64 * 1024;
    QSaveFile file(path);
    const auto cannotWrite = [&] { return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()); };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite();
    QByteArray kept = "\xEF\xBB\xBF" + csvLine(header);
    for (qint64 row = 0; row < rows; ++row) {
        kept += csvLine(fieldsOf(row));
        if (kept.size() >= kWriteSize && !writeWhole(file, std::exchange(kept, {})))
            return cannotWrite();
    }
    if (!writeWhole(file, kept) || !file.commit())
        return cannotWrite();
    return {};
}

const std::array<QString, svColumns> kSavedColumnNames{QStringLiteral("velmora_code"),
                                                       QStringLiteral("velmora_unit_group"),
                                                       QStringLiteral("velmora_unit_group_title_en"),
                                                       QStringLiteral("velmora_unit_group_title_ar"),
                                                       QStringLiteral("velmora_title_en"),
                                                       QStringLiteral("velmora_title_ar"),
                                                       QStringLiteral("velmora_score"),
                                                       QStringLiteral("velmora_label"),
                                                       QStringLiteral("velmora_flag"),
                                                       QStringLiteral("velmora_coder_code"),
                                                       QStringLiteral("velmora_decided_by"),
                                                       QStringLiteral("velmora_review")};

TSavedColumns::TSavedColumns(const QStringList& header) {
    fIndex.fill(-1);
    for (qsizetype at = 0; at < header.size(); ++at) {
        // Named as the reader compares names: blanks at either end do not count.
        const auto name = std::find(kSavedColumnNames.begin(), kSavedColumnNames.end(), header[at].trimmed());
        if (name == kSavedColumnNames.end())
            continue;
        fAll.append(at);
        fIndex[static_cast<size_t>(name - kSavedColumnNames.begin())] = at;
    }
}

QString TSavedColumns::field(const QStringList& fields, TSavedColumn column) const {
    return fields.value(fIndex[column]);
}

QStringList TSavedColumns::inputFields(const QStringList& fields) const {
    if (fAll.isEmpty())
        return fields;
    QStringList input;
    input.reserve(fields.size());
    for (qsizetype at = 0, saved = 0; at < fields.size(); ++at) {
        if (saved < fAll.size() && fAll[saved] == at)
            ++saved;
        else
            input.append(fields[at]);
    }
    return input;
}
