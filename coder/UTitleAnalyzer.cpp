#include "coder/UTitleAnalyzer.h"

#include "core/UUtils.h"

#include <QSet>
#include <algorithm>
#include <libstemmer.h>
#include <stdexcept>

namespace {

// Articles, prepositions and conjunctions of the three languages, and the words job
// adverts add to a title without changing the occupation: written as people write them,
// kept folded as the words looked up are (على becomes علي). Not إلى (to), which folds to
// آلي (automatic), as in حاسب آلي (computer).
const QSet<QString>& noiseWords() {
    static const QSet<QString> words = [] {
        const QStringList written = {
            // English
            "an", "and", "the", "of", "for", "in", "on", "at", "to", "with", "or", "by", "from", "as", "per",
            // French
            "de", "du", "des", "la", "le", "les", "et", "en", "au", "aux", "un", "une", "pour", "par", "sur", "dans",
            "ou",
            // Arabic
            "في", "من", "على", "عن", "مع", "أو", "لدى", "ذو", "ذات",
            // what adverts and forms add: seniority, hours, contract, placeholders
            "senior", "junior", "sr", "snr", "jr", "jnr", "full", "part", "time", "temporary", "temp", "permanent",
            "contract", "freelance", "remote", "job", "position", "role", "vacancy", "unknown", "none", "na", "nil",
            "various", "misc", "etc", "temps", "plein", "partiel", "cdi", "cdd", "poste", "أول", "أولى", "دوام", "كامل",
            "جزئي", "مؤقت", "وظيفة"};
        QSet<QString> folded;
        for (const QString& word : written)
            folded.insert(TTitleAnalyzer::normalize(word));
        return folded;
    }();
    return words;
}

// The light stem of Larkey, Ballesteros and Connell (2002) on a folded word: the article
// with a conjunction or preposition attached to it, then common plural (also the waw of a
// plural in construct), feminine and pronoun endings, each only while three letters remain. Folding has already made
// taa marbuta a haa, so one rule serves both spellings. Unlike theirs, it keeps a final
// yaa: in a title that is mostly the nisba of an adjective or a trade, and chopping it
// joins unrelated words (رياضي, athlete, with رياض, kindergarten) while parting the
// masculine from the feminine (اخصائي from اخصائية, whose يه went as one ending). So
// the endings after a nisba come off and the yaa stays; and no final alef-noon comes off
// either, which is seldom a dual in a title and often the word's own (حيوان, animal).
struct TArabicStem {
    QString stem;
    bool feminine = false; // a feminine ending came off: ة, or ات of its plural
};
TArabicStem lightStemArabic(QString word) {
    static const QStringView prefixes[] = {u"\u0648\u0627\u0644", u"\u0628\u0627\u0644", u"\u0643\u0627\u0644",
                                           u"\u0641\u0627\u0644", u"\u0644\u0644",       u"\u0627\u0644"};
    static const QStringView suffixes[] = {u"\u0647\u0627", u"\u0627\u062A", u"\u0648\u0646", u"\u064A\u0646",
                                           u"\u0647"};
    for (const auto prefix : prefixes)
        if (word.startsWith(prefix) && word.size() - prefix.size() >= 2) {
            word.remove(0, prefix.size());
            break;
        }
    bool feminine = false;
    for (const auto suffix : suffixes)
        if (word.endsWith(suffix) && word.size() - suffix.size() >= 3) {
            word.chop(suffix.size());
            feminine = feminine || suffix == u"\u0627\u062A" || suffix == u"\u0647";
        }
    // A sound plural before a noun loses its noon (سائقو الشاحنات, drivers of trucks): the
    // group titles are written so.
    if (word.endsWith(QChar(0x0648)) && word.size() - 1 >= 3)
        word.chop(1);
    // The nisba in -اني is the one in -ي (صيدلاني, صيدلي: pharmacist). Only after four
    // letters: after three, the alef-noon is more often the noun's own (حيواني, animal,
    // is not حيوي, vital; بياني, graphic, is not بيئي, environmental).
    static constexpr QStringView aniNisba = u"\u0627\u0646\u064A";
    if (word.endsWith(aniNisba) && word.size() - aniNisba.size() >= 4)
        word.remove(word.size() - aniNisba.size(), 2);
    return {word, feminine};
}

// Stems that a feminine noun shares with another word as written: رياضة (sport) without
// its ending is رياض (kindergartens, رياض الأطفال). Such a noun keeps only its nisba
// (رياضي, athlete), which is what it has to do with.
bool isAnotherWord(const QString& stem) {
    static const QSet<QString> stems = {QStringLiteral("رياض")};
    return stems.contains(stem);
}

// A folded word's light stems. A waw ("and") before a word is written as part of it, as
// in ومحاسب (and accountant), but many words begin with a waw of their own: وكيل (agent),
// وسيط (broker), وزير (minister), which keep it after the article (الوكيل). Which one a
// word has, only a dictionary could tell: a word beginning with waw, with three letters
// after it, gets the stem of those letters too, as a second term, so that it meets both
// its own spellings and the word the waw was put before. A feminine noun gets its nisba
// as the second term otherwise: the yaa takes the place of its ending (شرطة, police, and
// شرطي, policeman; زراعة and زراعي), which the stem of the nisba keeps.
QStringList lightStemsArabic(const QString& word) {
    const TArabicStem stem = lightStemArabic(word);
    QStringList stems{stem.stem};
    if (word.startsWith(QChar(0x0648)) && word.size() - 1 >= 3) {
        QString afterWaw = lightStemArabic(word.sliced(1)).stem;
        if (afterWaw != stems.front()) {
            stems.append(std::move(afterWaw));
            return stems;
        }
    }
    if (stem.feminine && !stem.stem.endsWith(QChar(0x064A))) {
        QString nisba = stem.stem + QChar(0x064A);
        if (isAnotherWord(stem.stem))
            return {std::move(nisba)};
        stems.append(std::move(nisba));
    }
    return stems;
}

bool isArabicLetter(char16_t u) { return u >= 0x0600 && u <= 0x06FF; }

bool isMark(QChar::Category category) {
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Appends a decomposed letter as the index keeps it; tatweel is dropped.
void appendFolded(QString& out, QChar c) {
    const char16_t u = c.unicode();
    switch (u) {
    case 0x0640: return; // tatweel
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671: // alef forms that did not decompose
        out.append(QChar(0x0627));
        return;
    case 0x0649:
    case 0x06CC:
    case 0x0626: // alef maqsura, Persian yeh, yaa with hamza
        out.append(QChar(0x064A));
        return;
    case 0x0624: out.append(QChar(0x0648)); return; // waw with hamza
    case 0x0629: out.append(QChar(0x0647)); return; // taa marbuta: haa
    case 0x06A9: out.append(QChar(0x0643)); return; // keheh: kaf
    case 0x0152:
    case 0x0153: out.append(u"oe"); return;
    case 0x00C6:
    case 0x00E6: out.append(u"ae"); return;
    case 0x00DF: out.append(u"ss"); return;
    default: break;
    }
    out.append(asciiDigit(c));
}

// Letters and digits outside ASCII and the Arabic letters, marks and format characters.
bool isOtherWordChar(QChar c) {
    return c.isLetterOrNumber() || isMark(c.category()) || c.category() == QChar::Other_Format;
}

// ASCII has no marks or format characters, and the Arabic letters are letters: most
// characters are decided without a lookup.
inline bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    if ((u >= 0x0621 && u <= 0x063A) || (u >= 0x0641 && u <= 0x064A))
        return true;
    return isOtherWordChar(c);
}

// Calls found(start, length) for each run of word characters of a text.
template <typename Found> void forEachWritten(const QString& text, Found found) {
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isWordChar(text.at(i)))
            ++i;
        found(start, i - start);
    }
}

// A Snowball stemmer for UTF-8; an exception when the library lacks the language.
sb_stemmer* newStemmer(const char* language) {
    sb_stemmer* stemmer = sb_stemmer_new(language, "UTF_8");
    if (!stemmer)
        throw std::runtime_error("the Snowball stemmers for English and French are missing");
    return stemmer;
}

// A word's Snowball stem, in the stemmer's buffer until its next call; the word itself
// when the stem is empty.
QByteArrayView stemmed(sb_stemmer* stemmer, const QByteArray& utf8) {
    const sb_symbol* stem =
        sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(utf8.constData()), static_cast<int>(utf8.size()));
    if (!stem)
        throw std::bad_alloc();
    const int length = sb_stemmer_length(stemmer);
    return length == 0 ? QByteArrayView(utf8) : QByteArrayView(reinterpret_cast<const char*>(stem), length);
}

} // namespace

void TTitleAnalyzer::StemmerDeleter::operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }

TTitleAnalyzer::TTitleAnalyzer()
    : fEnglish(newStemmer("english")), fFrench(newStemmer("french")), fLexicon([this](const QString& word) {
          const auto parts = wordTerms(word, TUse::Query);
          return parts.empty() ? QStringList() : parts.front();
      }) {}

TTitleAnalyzer::TTitleAnalyzer(const TTitleAnalyzer& other) : TTitleAnalyzer() {
    fWordIds = other.fWordIds;
    fAnalyses = other.fAnalyses;
    fStemCache = other.fStemCache;
}

TTitleAnalyzer::~TTitleAnalyzer() = default;

QString TTitleAnalyzer::normalize(const QString& text) {
    // ASCII has no compatibility forms, marks or letters to fold but its capitals: most
    // Latin words take this path.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar& c : decomposed) {
        const QChar::Category category = c.category();
        if (isMark(category) || category == QChar::Other_Format)
            continue; // accents, Arabic diacritics and hamza marks, zero-width and direction marks
        appendFolded(folded, c);
    }
    return folded.toCaseFolded();
}

QStringList TTitleAnalyzer::split(const QString& text) {
    QStringList words;
    forEachWritten(text, [&](qsizetype start, qsizetype length) { words.append(text.sliced(start, length)); });
    return words;
}

bool TTitleAnalyzer::isArabic(QStringView text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isArabicLetter(c.unicode()); });
}

bool TTitleAnalyzer::isNoise(const QString& normalizedWord) {
    const bool singleLetter = normalizedWord.size() == 1 && !normalizedWord.front().isDigit();
    return singleLetter || noiseWords().contains(normalizedWord);
}

std::vector<TTitleAnalyzer::TWord> TTitleAnalyzer::analyze(const QString& text, TUse use) {
    std::vector<TWord> words;
    if (use == TUse::Index) {
        std::vector<TWrittenWord> written;
        writtenWords(text, written);
        for (const auto& [start, length, id] : written)
            for (const auto& terms : analysis(id))
                words.push_back({start, length, terms});
        return words;
    }
    // A query's words are analysed afresh unless the index has them already.
    forEachWritten(text, [&](qsizetype start, qsizetype length) {
        const QStringView written = QStringView(text).sliced(start, length);
        const int id = fWordIds.find(written);
        const auto parts = id >= 0 ? analysis(id) : wordTerms(written.toString(), use);
        for (QStringList terms : parts) {
            fLexicon.extend(terms);
            words.push_back({start, length, std::move(terms)});
        }
    });
    return words;
}

namespace {

// FNV-1a over the code units.
size_t hashOf(QStringView word) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : word)
        hash = (hash ^ c.unicode()) * 0x100000001b3ULL;
    return static_cast<size_t>(hash);
}

} // namespace

size_t TTitleAnalyzer::TWordTable::slotOf(QStringView word, size_t hash) const {
    const size_t mask = fSlots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int id = fSlots[slot];
        if (id < 0)
            return slot;
        const auto [start, length] = fSpans[static_cast<size_t>(id)];
        if (fHashes[static_cast<size_t>(id)] == hash && length == static_cast<size_t>(word.size()) &&
            std::equal(word.utf16(), word.utf16() + length, fLetters.data() + start))
            return slot;
    }
}

int TTitleAnalyzer::TWordTable::find(QStringView word) const {
    return fSlots.empty() ? -1 : fSlots[slotOf(word, hashOf(word))];
}

int TTitleAnalyzer::TWordTable::add(QStringView word) {
    if (2 * (fSpans.size() + 1) > fSlots.size())
        grow();
    const size_t hash = hashOf(word);
    const int id = size();
    fSlots[slotOf(word, hash)] = id;
    fSpans.emplace_back(fLetters.size(), static_cast<size_t>(word.size()));
    fHashes.push_back(hash);
    fLetters.insert(fLetters.end(), word.utf16(), word.utf16() + word.size());
    return id;
}

void TTitleAnalyzer::TWordTable::grow() {
    fSlots.assign(std::max<size_t>(1024, 2 * fSlots.size()), -1);
    const size_t mask = fSlots.size() - 1;
    for (size_t id = 0; id < fHashes.size(); ++id) {
        size_t slot = fHashes[id] & mask;
        while (fSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        fSlots[slot] = static_cast<int>(id);
    }
}

void TTitleAnalyzer::writtenWords(const QString& text, std::vector<TWrittenWord>& words) {
    words.clear();
    forEachWritten(text, [&](qsizetype start, qsizetype length) {
        const QStringView written = QStringView(text).sliced(start, length);
        int id = fWordIds.find(written);
        if (id < 0) {
            id = fWordIds.add(written);
            fAnalyses.push_back(wordTerms(written.toString(), TUse::Index));
        }
        words.push_back({start, length, id});
    });
}

std::vector<QStringList> TTitleAnalyzer::wordTerms(const QString& word, TUse use) {
    // Folding can bring out separators (a fraction slash, a compatibility space): each
    // part is a word of its own.
    const QString normalized = normalize(word);
    std::vector<QStringList> parts;
    qsizetype j = 0;
    while (j < normalized.size()) {
        if (!normalized.at(j).isLetterOrNumber()) {
            ++j;
            continue;
        }
        const qsizetype start = j;
        while (j < normalized.size() && normalized.at(j).isLetterOrNumber())
            ++j;
        const QString part = normalized.mid(start, j - start);
        if (!isNoise(part))
            parts.push_back(stems(part, use));
    }
    return parts;
}

QStringList TTitleAnalyzer::stems(const QString& normalizedWord, TUse use) {
    const auto cached = fStemCache.constFind(normalizedWord);
    if (cached != fStemCache.cend())
        return *cached;
    QStringList result;
    bool digits = true;
    for (const QChar& c : normalizedWord)
        digits = digits && c.isDigit();
    if (digits)
        result = {normalizedWord};
    else if (isArabicLetter(normalizedWord.front().unicode()))
        result = lightStemsArabic(normalizedWord);
    else {
        // Both stemmers read the same UTF-8; a stem never makes a word vanish.
        const QByteArray utf8 = normalizedWord.toUtf8();
        const QByteArrayView english = stemmed(fEnglish.get(), utf8);
        const QByteArrayView french = stemmed(fFrench.get(), utf8);
        const auto text = [&](QByteArrayView stem) { return stem == utf8 ? normalizedWord : QString::fromUtf8(stem); };
        result = {text(english)};
        if (french != english)
            result.append(text(french));
    }
    if (use == TUse::Index)
        fStemCache.insert(normalizedWord, result);
    return result;
}
