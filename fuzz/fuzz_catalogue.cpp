// Any bytes as the interface language's catalogue file, read by the program's own loader,
// and the search page's count pattern from it filled in with a few counts.

#include "core/UMessage.h"
#include "core/USettings.h"
#include "core/UUtils.h"
#include "fuzz/ScratchFile.h"
#include "platform/UException.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeScratchFile(QStringLiteral("english.txt"), data, size);
    settings.setLanguage(LangEnglish);
    settings.setEnglishResFile(fileName);
    TSystemMessage catalogue;
    try {
        catalogue.loadResourceFiles();
    } catch (const Exception&) {
        // A catalogue refused with a message is a finding only if it should have been read.
        return 0;
    }
    const QString pattern = catalogue.get(QStringLiteral("MSG_SEARCH_RESULTS_COUNT"));
    for (const int count : {0, 7, -42, INT_MAX, INT_MIN})
        formatCount(pattern, count);
    return 0;
}
