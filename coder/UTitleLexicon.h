#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Everyday and borrowed Arabic words for trades, linked with the words the classification
// names those trades by: تاكسي with أجرة (سيارة أجرة, taxi), كاشير with صندوق (أمين صندوق,
// cashier), طباخ with طاهي (cook); and English spelt as in North America with the British
// spelling the classification uses (jewelry, jewellery). The link goes both ways: a query word of a link gets
// the stems of the link's other words as alternatives, so that an everyday word finds the
// classification's titles, and a classification word the labels written in everyday words.
class TTitleLexicon {
public:
    // The terms of one word as written, its stem first, as the analysis chain makes them.
    using TTermsOf = std::function<QStringList(const QString& word)>;
    explicit TTitleLexicon(const TTermsOf& termsOf);

    // Appends to a query word's terms the stems linked with any of them, each once.
    void extend(QStringList& terms) const;

private:
    QHash<QString, QStringList> fLinked; // a stem: the stems linked with it
};
