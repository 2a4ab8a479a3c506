// The title coder's analysis chain, step by step: what each step does to a word, and
// the words it must leave as they are.

#include "coder/UTitleAnalyzer.h"

#include <QTest>
#include <algorithm>

namespace {

// Gives one string per word of the analysis, that word's terms joined by '|', so comparing two
// such lists checks the number of words, their order and each word's terms at once; a text whose
// every word is dropped gives an empty list.
QStringList termsOf(TTitleAnalyzer& analyzer, const QString& text) {
    QStringList terms;
    for (const auto& word : analyzer.analyze(text))
        terms.append(word.terms.join(u'|'));
    return terms;
}

// Checks that two words, each one word, share a term (a query for one finds the other)
// when they must meet, and that they share none when they must not.
void checkWordsMeet() {
    // Reads the current row of whichever test calls it, so it serves any data function that
    // declares the columns word, other and meet, as the waw and nisba tests do.
    QFETCH(QString, word);
    QFETCH(QString, other);
    QFETCH(bool, meet);
    TTitleAnalyzer analyzer;
    const auto words = analyzer.analyze(word);
    const auto others = analyzer.analyze(other);
    // Each side must come out as exactly one word, or comparing their terms would prove nothing;
    // size_t matches the type that size() returns, since QCOMPARE needs both sides of one type.
    QCOMPARE(words.size(), size_t(1));
    QCOMPARE(others.size(), size_t(1));
    const QStringList& terms = words.front().terms;
    // Two words meet when any one term of the first is among the second's terms; the other terms
    // on either side do not matter.
    const bool met = std::any_of(terms.cbegin(), terms.cend(),
                                 [&](const QString& term) { return others.front().terms.contains(term); });
    // On failure the message shows both term lists, so a wrong result shows which terms were made.
    QVERIFY2(met == meet, qPrintable(terms.join(u'|') + u' ' + others.front().terms.join(u'|')));
}

} // namespace

// The static steps (split, normalize, isNoise) are called without an instance; the others make a
// fresh analyzer in each row, so nothing kept by one row reaches the next.
class TestTitleAnalyzer : public QObject {
    Q_OBJECT

private slots:
    // Splitting keeps the letters as written: diacritics, tatweel, a direction mark and digits
    // stay inside a word, while spaces, hyphens, slashes, apostrophes, symbols and the Arabic
    // comma separate words.
    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("one word") << "nurse" << QStringList{"nurse"};
        QTest::newRow("hyphen and slash") << "sales-manager/clerk" << QStringList{"sales", "manager", "clerk"};
        QTest::newRow("apostrophe") << "O'Brien" << QStringList{"O", "Brien"};
        QTest::newRow("digits in a word") << "2nd-line support" << QStringList{"2nd", "line", "support"};
        // Symbols and brackets neither make words of their own nor stay on a word, so "C++" gives
        // just "C".
        QTest::newRow("symbols") << "C++ (dev)" << QStringList{"C", "dev"};
        QTest::newRow("Arabic with diacritics stays whole") << "مُحَاسِبٌ أول" << QStringList{"مُحَاسِبٌ", "أول"};
        QTest::newRow("tatweel stays inside") << "مـحـاسـب" << QStringList{"مـحـاسـب"};
        QTest::newRow("direction mark stays inside") << "ممرض\u200F" << QStringList{"ممرض\u200F"};
        QTest::newRow("Arabic comma") << "طباخ،نادل" << QStringList{"طباخ", "نادل"};
        QTest::newRow("Arabic-Indic digits") << "مستوى ٣" << QStringList{"مستوى", "٣"};
        // Text of separators only gives no words at all, not one empty word.
        QTest::newRow("nothing but separators") << " - / " << QStringList{};
    }
    // The expected words keep their diacritics and tatweel, so the split runs on text that has not
    // been normalized.
    void split() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(TTitleAnalyzer::split(text), words);
    }

    // Folding makes spellings of one word equal: letter variants to one letter, marks and tatweel
    // removed, digits to ASCII, and Latin text lowercased without accents.
    void normalize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        // Each of the four hamzated or wasla alefs becomes a bare alef, four letters in and four
        // out.
        QTest::newRow("hamzated alefs") << "أإآٱ"
                                        << "اااا";
        QTest::newRow("alef maqsura") << "مستشفى"
                                      << "مستشفي";
        QTest::newRow("taa marbuta") << "ممرضة"
                                     << "ممرضه";
        QTest::newRow("waw and yaa with hamza") << "مؤسسة رئيس"
                                                << "موسسه رييس";
        QTest::newRow("diacritics") << "مُحَاسِبٌ"
                                    << "محاسب";
        QTest::newRow("superscript alef") << "هٰذا"
                                          << "هذا";
        QTest::newRow("tatweel") << "مـحـاسـب"
                                 << "محاسب";
        QTest::newRow("Arabic-Indic digits") << "٠١٢٣٤٥٦٧٨٩"
                                             << "0123456789";
        // Persian digits and the Persian kaf and yaa fold to their Arabic and ASCII forms, so text
        // typed on either keyboard compares equal.
        QTest::newRow("Persian digits and letters") << "۴ کی"
                                                    << "4 كي";
        QTest::newRow("presentation forms") << "ﻣﺤﺎﺳﺐ"
                                            << "محاسب";
        QTest::newRow("direction marks") << "ممرض\u200F"
                                         << "ممرض";
        QTest::newRow("case and accents") << "Infirmière DIPLÔMÉE"
                                          << "infirmiere diplomee";
        QTest::newRow("plain ASCII unchanged but for case") << "Nurse 24h"
                                                            << "nurse 24h";
        QTest::newRow("plain Arabic unchanged") << "محاسب"
                                                << "محاسب";
        // Ligatures are spelled out, so the result can be longer than the text: "Œ" gives two
        // letters.
        QTest::newRow("ligatures") << "ŒNOLOGUE ﬁle"
                                   << "oenologue file";
    }
    void normalize() {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(TTitleAnalyzer::normalize(text), normalized);
    }

    // Spellings that must meet in the index, and words that say nothing.
    void analyze_data() {
        // Each row's text must give the same terms, word by word, as a plainer spelling: prefixes,
        // plurals and noise words are all taken off by analyze.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("article") << "المحاسب"
                                 << "محاسب";
        QTest::newRow("conjunction and article") << "والمحاسب"
                                                 << "محاسب";
        QTest::newRow("preposition and article") << "بالمستشفى"
                                                 << "مستشفي";
        QTest::newRow("everyday taa marbuta") << "سائق شاحنه"
                                              << "سائق شاحنة";
        QTest::newRow("sound plural") << "الشاحنات"
                                      << "شاحنة";
        QTest::newRow("masculine plural") << "مهندسين"
                                          << "مهندس";
        QTest::newRow("English plural") << "Accountants"
                                        << "accountant";
        QTest::newRow("French plural and accent") << "infirmières"
                                                  << "Infirmiere";
        QTest::newRow("punctuation and order kept") << "Agent, sales: insurance"
                                                    << "agent sales insurance";
        // The expected list has two entries, so "Senior", "full", "time", "of" and "the" must all
        // be dropped and only nurse and ward stay.
        QTest::newRow("noise words") << "Senior nurse (full-time) of the ward"
                                     << "nurse ward";
        QTest::newRow("Arabic preposition ending in alef maqsura") << "مشرف على العمال"
                                                                   << "مشرف العمال";
        // The preposition is dropped in both spellings because normalize folds its alef maqsura to
        // yaa before the noise check.
        QTest::newRow("the same, in its everyday spelling") << "مشرف علي العمال"
                                                            << "مشرف العمال";
        QTest::newRow("Arabic seniority word") << "ممرضة أولى"
                                               << "ممرضة";
        // Every word here is noise, so the terms equal those of the empty text: an empty list.
        QTest::newRow("only noise") << "the senior / n/a"
                                    << "";
    }
    // One analyzer serves both sides, so any analysis it keeps from the first call is the same
    // state for the second.
    void analyze() {
        QFETCH(QString, text);
        QFETCH(QString, sameAs);
        TTitleAnalyzer analyzer;
        QCOMPARE(termsOf(analyzer, text), termsOf(analyzer, sameAs));
    }

    // Noise words are found in any spelling that folds to theirs, and only those.
    void noiseWords_data() {
        // isNoise is given a normalized word, so a spelling that folds to a listed word is found,
        // as the everyday علي is with على.
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("noise");
        QTest::newRow("English article") << "The" << true;
        QTest::newRow("Arabic 'on'") << "على" << true;
        QTest::newRow("Arabic 'on', everyday spelling") << "علي" << true;
        QTest::newRow("Arabic 'at'") << "لدى" << true;
        QTest::newRow("Arabic 'temporary' with its hamza") << "مؤقت" << true;
        // The hamzated alef of آلي folds to a bare alef, yet the word must not be taken for noise.
        QTest::newRow("Arabic 'automatic', folded as 'to' is") << "آلي" << false;
        QTest::newRow("an occupation") << "محاسب" << false;
    }
    // The word is normalized first, so the check sees it in the folded spelling the analysis uses.
    void noiseWords() {
        QFETCH(QString, word);
        QFETCH(bool, noise);
        QCOMPARE(TTitleAnalyzer::isNoise(TTitleAnalyzer::normalize(word)), noise);
    }

    // A waw ("and") written before a word comes off, when three letters follow it; a waw of
    // the word's own stays with it, as it does after the article.
    void arabicWaw_data() {
        // The rule in numbers: "ومحاسب" has five letters after its waw, so the waw comes off and
        // it meets محاسب; "ورق" has two, so it keeps its waw and does not meet رق.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("meet");
        QTest::newRow("and before a noun") << "ومحاسب"
                                           << "محاسب" << true;
        QTest::newRow("and before a preposition and article") << "وللمحاسب"
                                                              << "محاسب" << true;
        QTest::newRow("and before a feminine noun") << "وممرضة"
                                                    << "الممرضات" << true;
        // With three letters after its waw, وكيل must still share a term with الوكيل, whose waw
        // follows the article and stays.
        QTest::newRow("agent, with and without the article") << "وكيل"
                                                             << "الوكيل" << true;
        QTest::newRow("broker, with and without the article") << "وسيطة"
                                                              << "الوسيطة" << true;
        QTest::newRow("minister, with and without the article") << "وزير"
                                                                << "الوزير" << true;
        QTest::newRow("paper: two letters after the waw") << "ورق"
                                                          << "رق" << false;
        QTest::newRow("guardian: two letters after the waw") << "ولي"
                                                             << "لي" << false;
        QTest::newRow("weight: two letters after the waw") << "وزن"
                                                           << "زن" << false;
        QTest::newRow("waw inside a word") << "موظف"
                                           << "مظف" << false;
        // Only the Arabic waw is taken as "and"; a Latin w at the start of a word stays.
        QTest::newRow("Latin w") << "wages"
                                 << "ages" << false;
    }
    void arabicWaw() { checkWordsMeet(); }

    // A nisba's yaa stays in its stem, so that its forms meet one another, the -اني ones
    // too, and the feminine noun it comes from; but not the words it shares letters with.
    void arabicNisba_data() {
        // Rows with meet false guard against a stem so short that unrelated words share it.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("meet");
        QTest::newRow("pharmacist, -ي and -اني") << "صيدلي"
                                                 << "صيدلاني" << true;
        QTest::newRow("pharmacist, feminine -انية") << "صيدلانية"
                                                    << "الصيدلي" << true;
        QTest::newRow("pharmacists, -انيون") << "الصيدلانيون"
                                             << "صيدلية" << true;
        QTest::newRow("specialist, masculine and feminine") << "أخصائي"
                                                            << "الأخصائية" << true;
        QTest::newRow("electrician, plural -يين") << "الكهربائيين"
                                                  << "كهربائي" << true;
        QTest::newRow("technicians, -يون") << "الفنيون"
                                           << "فنية" << true;
        QTest::newRow("police and policeman") << "الشرطة"
                                              << "شرطي" << true;
        QTest::newRow("agriculture and agricultural") << "زراعة"
                                                      << "الزراعيون" << true;
        QTest::newRow("animal and animals") << "الحيوان"
                                            << "الحيوانات" << true;
        // Keeping the yaa in the stem of رياضي is what keeps athlete apart from رياض,
        // kindergarten.
        QTest::newRow("athlete is not kindergarten") << "رياضي"
                                                     << "رياض" << false;
        QTest::newRow("athlete, feminine, is not kindergarten") << "الرياضية"
                                                                << "الرياض" << false;
        QTest::newRow("sport is not kindergarten") << "الرياضة"
                                                   << "رياض" << false;
        QTest::newRow("sport and athlete") << "رياضة"
                                           << "الرياضي" << true;
        QTest::newRow("technician is not art") << "فني"
                                               << "الفن" << false;
        // The -اني ending is treated as a nisba only by the length of what precedes it, so حيواني
        // must not be cut down to meet حيوي.
        QTest::newRow("animal, -اني after three letters, is not vital") << "حيواني"
                                                                        << "حيوي" << false;
        QTest::newRow("graphic, -اني after two letters, is not environmental") << "بياني"
                                                                               << "بيئي" << false;
    }
    void arabicNisba() { checkWordsMeet(); }

    // The lexicon, at a query: an everyday word gets the stem of the classification's word
    // for its trade as an alternative, and a classification word the everyday one's; a
    // word the index holds too, whose analysis is kept. What is indexed stays as it is.
    void lexicon_data() {
        // The other word's first term stands for its stem; reaches says whether a query for the
        // first word finds it.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("taxi") << "تاكسي"
                              << "أجرة" << true;
        QTest::newRow("Maghrebi taxi, after the article") << "الطاكسي"
                                                          << "الأجرة" << true;
        QTest::newRow("cashier, feminine") << "كاشيرة"
                                           << "صندوق" << true;
        QTest::newRow("cook, to the classification's cook") << "طباخ"
                                                            << "طاهي" << true;
        QTest::newRow("cooks, to the classification's plural") << "الطباخين"
                                                               << "الطهاة" << true;
        QTest::newRow("driver, Levantine") << "شوفير"
                                           << "سائق" << true;
        QTest::newRow("delivery") << "دليفري"
                                  << "توصيل" << true;
        QTest::newRow("waiter, to a plural with diacritics") << "ويتر"
                                                             << "النُّدُل" << true;
        QTest::newRow("and before the word") << "وتاكسي"
                                             << "أجرة" << true;
        QTest::newRow("the other way, fare to taxi") << "أجرة"
                                                     << "تاكسي" << true;
        QTest::newRow("North American spelling") << "jewelry"
                                                 << "jewellery" << true;
        QTest::newRow("British spelling, the other way") << "Labourer"
                                                         << "laborers" << true;
        QTest::newRow("plumber in the Levant") << "سمكري"
                                               << "سباك" << true;
        QTest::newRow("panel beater in Egypt") << "سمكري"
                                               << "صفائح" << true;
        // سمكري reaches both سباك and صفائح, yet سباك does not reach صفائح: alternatives do not
        // pass from one trade to another through a shared everyday word.
        QTest::newRow("a plumber is not a panel beater") << "سباك"
                                                         << "صفائح" << false;
        QTest::newRow("barber and hairdresser") << "حلاق"
                                                << "مصفف" << true;
        QTest::newRow("barman and coffee, two words of one trade, stay apart") << "ساقي"
                                                                               << "قهوة" << false;
        QTest::newRow("lawyer, whose yaa goes in the plural") << "المحامي"
                                                              << "المحامون" << true;
    }
    void lexicon() {
        QFETCH(QString, query);
        QFETCH(QString, other);
        QFETCH(bool, reaches);
        TTitleAnalyzer analyzer;
        const auto others = analyzer.analyze(other);
        QCOMPARE(others.size(), size_t(1));
        const QString& stem = others.front().terms.front();
        // True only when the query analyzes to one word whose terms include the other word's stem.
        const auto reached = [&](TTitleAnalyzer::TUse use) {
            const auto words = analyzer.analyze(query, use);
            return words.size() == 1 && words.front().terms.contains(stem);
        };
        QCOMPARE(reached(TTitleAnalyzer::TUse::Query), reaches);
        // Alternatives are added at a query and never when indexing; this call, made between the
        // two query calls, must also leave the kept query analysis as it was.
        QVERIFY(!reached(TTitleAnalyzer::TUse::Index));
        QCOMPARE(reached(TTitleAnalyzer::TUse::Query), reaches); // now from the kept analysis
    }

    // A normalised word's stems: English and French Snowball stems, one when they agree;
    // an Arabic light stem; digits as they are.
    void stems_data() {
        // Rows give words already normalized, as رياضيه with its haa shows, since stems works on
        // the folded spelling.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("stems");
        QTest::newRow("English and French agree") << "accountants" << QStringList{"account"};
        // When the English and French stems differ, both are kept, in the order listed; when they
        // agree, only one is kept.
        QTest::newRow("English and French differ") << "managers" << QStringList{"manag", "manager"};
        QTest::newRow("French feminine") << "infirmiere" << QStringList{"infirmier"};
        QTest::newRow("a word left whole") << "cook" << QStringList{"cook"};
        QTest::newRow("digits unchanged") << "2024" << QStringList{"2024"};
        QTest::newRow("Arabic article") << "المحاسب" << QStringList{"محاسب"};
        // A feminine plural gives its stem and also the nisba form, so it can meet words ending in
        // -ي.
        QTest::newRow("Arabic feminine plural, and its nisba") << "ممرضات" << QStringList{"ممرض", "ممرضي"};
        QTest::newRow("Arabic nisba keeps its yaa") << "رياضيه" << QStringList{"رياضي"};
        QTest::newRow("Arabic masculine plural") << "مهندسون" << QStringList{"مهندس"};
        QTest::newRow("Arabic masculine plural before a noun") << "سائقو" << QStringList{"سائق"};
        QTest::newRow("Arabic plural of a nisba before a noun") << "فنيو" << QStringList{"فني"};
        QTest::newRow("Arabic: three letters left unchanged") << "طبيب" << QStringList{"طبيب"};
        // Four letters are too few for the plural ending to come off, so بنات stays whole.
        QTest::newRow("Arabic: short word keeps its ending") << "بنات" << QStringList{"بنات"};
    }
    void stems() {
        QFETCH(QString, word);
        QFETCH(QStringList, stems);
        TTitleAnalyzer analyzer;
        QCOMPARE(analyzer.stems(word), stems);
    }
};

// No widget is used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTitleAnalyzer)
#include "tst_titleanalyzer.moc"
