#include "coder/UTitleLexicon.h"

namespace {

// One link: words of the classification (ESCO's Arabic titles, the team's Arabic group
// titles), and the words people write for the same trade, space-separated. An everyday
// word gets the classification's words, and a classification word the everyday ones; two
// words on the same side get nothing of each other (ساقي, barman, and قهوة, coffee, are
// both what قهوجي is reached by). Nor does a link pass on: سمكري is a plumber in the
// Levant and a panel beater in Egypt, so it has a link to each, and the two trades stay
// apart.
struct TLink {
    const char16_t* classification;
    const char16_t* everyday;
};

// Written from everyday usage and the wording of job adverts in the Gulf, the Levant,
// Egypt and the Maghreb: trade words of each region (Egyptian سمكري, مكوجي, ترزي;
// Levantine كندرجي, ناطور, كهربجي; Gulf دريول, بنشرجي; Maghrebi طاكسي, فرملي), words
// borrowed from English and French in their usual spellings (كاشير, دليفري, شوفير,
// تريسيان), and the common plain words the classification puts otherwise (طباخ for طاهي,
// دكتور for طبيب). Each classification word is one that tells its trade apart: the
// ranking matches word by word, so سيارة أجرة is reached through أجرة.
const TLink kLinks[] = {
    // driving and transport
    {u"أجرة", u"تاكسي تكسي طاكسي"},
    {u"سائق", u"سواق شوفير شوفور شيفور دريول دريفر"},
    {u"حافلة", u"باص أتوبيس اوتوبيس ميكروباص"},
    {u"شاحنة", u"تريلا تريلة لوري قلاب"},
    {u"رافعة", u"ونش كرين"},
    {u"شوكية", u"فوركلفت فورك كلارك"},
    {u"جرار", u"تراكتور تركتور"},
    {u"توصيل", u"دليفري ديليفري"},
    {u"نارية", u"موتوسيكل موتسيكل ماطور"},
    {u"محصلو ركاب", u"كمساري كمسري"},
    {u"عربة", u"عربجي عربنجي حنطور"},
    {u"وقود", u"بنزينة بنزين"},
    {u"إطارات", u"بنشرجي بنشر"},
    // food and hospitality
    {u"طاهي طهاة", u"طباخ شيف كوزينيي"},
    {u"نادل ندل", u"ويتر جرسون جارسون قارسون سفرجي سرفور سيرفور"},
    {u"ساقي قهوة", u"قهوجي باريستا"},
    {u"ساقي", u"بارمان بارتندر"},
    {u"خباز", u"فران"},
    {u"حلوى", u"حلواني"},
    {u"فندق فنادق", u"أوتيل اوتيل هوتيل"},
    // shops and selling
    {u"بائع", u"بياع"},
    {u"جزار", u"قصاب"},
    {u"أسماك", u"سماك"},
    {u"خضروات", u"خضار خضري خضرجي"},
    {u"فواكه", u"فكهاني"},
    {u"متجر متاجر", u"بقال بقالة سوبرماركت ماركت دكان"},
    {u"صندوق صناديق", u"كاشير"},
    {u"مصارف", u"بنك مصرف"},
    {u"مبيعات", u"سيلز"},
    {u"تسويق", u"ماركتنج ماركيتنج"},
    {u"مجوهرات صائغ", u"جواهرجي جوهرجي"},
    // cleaning, care and guarding
    {u"نظافة منظف", u"فراش فراشة"},
    {u"منزلي منظف", u"شغالة خدامة"},
    {u"قمامة نفايات", u"زبال"},
    {u"جليس", u"دادة ناني سيتر"},
    {u"حارس", u"غفير ناطور بواب عساس"},
    {u"أمن", u"سيكيوريتي سكيوريتي سكيورتي"},
    {u"سجن سجون", u"سجان"},
    {u"إنقاذ", u"منقذ"},
    {u"شرطة", u"بوليس بوليسي"},
    {u"جنائز جنازات", u"حانوتي"},
    {u"حمال مناولة", u"شيال عتال"},
    {u"كواء", u"مكوجي"},
    {u"مصفف حلاق", u"كوافير كوافيرة"},
    {u"مصفف", u"حلاق"},
    // health
    {u"طبيب", u"دكتور"},
    {u"ممرض", u"تمرجي تومرجي فرملي نيرس"},
    {u"قابلة", u"داية"},
    {u"تدليك", u"مساج"},
    // crafts and building
    {u"سباك", u"سمكري سنكري بلومبي"},
    {u"صفائح", u"سمكري"},
    {u"كهربائي", u"كهربجي تريسيان"},
    {u"ميكانيكي ميكانيكا", u"ميكانيك مكانيكي ميكانيسيان"},
    {u"بلاط", u"مبلط بليط"},
    {u"مجصص لياسة", u"مليس محارجي"},
    {u"خياط", u"ترزي"},
    {u"أحذية", u"جزمجي كندرجي إسكافي سكافي بويجي"},
    {u"ساعات", u"ساعاتي"},
    {u"دراجات", u"عجلاتي"},
    {u"فني", u"تكنيسيان"},
    {u"مهندس", u"انجنير انجينير"},
    // offices
    {u"سكرتير", u"سكرتاريا سكريتير"},
    {u"استقبال", u"ريسبشن رسبشن ريسيبشن"},
    {u"اتصال", u"كول"},
    {u"مركز", u"سنتر"},
    {u"هاتف مقاسم", u"سنترال سويتش"},
    {u"محفوظات سجلات", u"أرشيف ارشيف"},
    {u"إدخال", u"مدخل"},
    {u"محاسب", u"اكاونتنت كونطابل"},
    {u"مصمم", u"ديزاينر"},
    {u"مطور", u"ديفلوبر"},
    {u"مدير", u"ناظر"},
    {u"خاص", u"خصوصي"},
    // faith
    {u"ديني", u"إمام مؤذن"},
    {u"قسيس كاهن", u"خوري قس"},
    // defective nouns lose their yaa in the indefinite and the plural (محام, المحامون)
    {u"محامي", u"محام"},
    {u"قاضي", u"قاض"},
    // early childhood
    {u"طفولة", u"روضة رياض حضانة"},
    // English as written in North America, where the classification writes it as in Britain
    {u"labourer labour", u"laborer labor"},
    {u"centre", u"center"},
    {u"theatre", u"theater"},
    {u"jeweller jewellery", u"jeweler jewelry"},
    {u"aluminium", u"aluminum"},
    {u"defence", u"defense"},
    {u"licence licensing", u"license"},
    {u"paediatrician paediatric", u"pediatrician pediatric"},
    {u"anaesthetist anaesthesia", u"anesthetist anesthesiologist anesthesia"},
    {u"orthopaedic", u"orthopedic"},
    {u"gynaecologist", u"gynecologist"},
    {u"haematologist", u"hematologist"},
    {u"colour", u"color"},
    {u"mould moulder", u"mold molder"},
    {u"plough ploughman", u"plow plowman"},
    {u"draughtsman draughtsperson", u"draftsman drafter"},
    {u"organisation", u"organization"},
};

// The stems of the words of a space-separated list, each once.
QStringList stemsOf(const char16_t* list, const TTitleLexicon::TTermsOf& termsOf) {
    QStringList stems;
    for (const QString& word : QString::fromUtf16(list).split(u' ', Qt::SkipEmptyParts)) {
        const QStringList terms = termsOf(word);
        if (!terms.isEmpty() && !stems.contains(terms.front()))
            stems.append(terms.front());
    }
    return stems;
}

} // namespace

TTitleLexicon::TTitleLexicon(const TTermsOf& termsOf) {
    const auto link = [this](const QString& stem, const QStringList& others) {
        QStringList& linked = fLinked[stem];
        for (const QString& other : others)
            if (other != stem && !linked.contains(other))
                linked.append(other);
    };
    for (const TLink& row : kLinks) {
        const QStringList classification = stemsOf(row.classification, termsOf);
        const QStringList everyday = stemsOf(row.everyday, termsOf);
        for (const QString& stem : everyday)
            link(stem, classification);
        for (const QString& stem : classification)
            link(stem, everyday);
    }
}

void TTitleLexicon::extend(QStringList& terms) const {
    const qsizetype own = terms.size();
    for (qsizetype i = 0; i < own; ++i) {
        const auto linked = fLinked.constFind(terms.at(i));
        if (linked == fLinked.cend())
            continue;
        for (const QString& term : *linked)
            if (!terms.contains(term))
                terms.append(term);
    }
}
