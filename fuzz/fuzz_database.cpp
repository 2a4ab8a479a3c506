// Any bytes as the database file, through what the start-up does with it, one thread
// instead of the loader's hand-off: open it and look for the occupation table, read every
// occupation, place each in the tree nodes, and walk the nodes as the tree view does.

#include "classification/UOccupationTree.h"
#include "core/USettings.h"
#include "fuzz/ScratchFile.h"
#include "platform/UException.h"
#include "workers/UTreeController.h"
#include "workers/UTreeNodes.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Visits every row under parent as a view would and returns how many there are; the
// model must lead back from each child to its parent.
int walk(const TTreeNodes& nodes, const QModelIndex& parent) {
    int visited = 0;
    for (int row = 0; row < nodes.rowCount(parent); ++row) {
        const QModelIndex child = nodes.index(row, 0, parent);
        if (!child.isValid() || nodes.parent(child) != parent) {
            std::fprintf(stderr, "The tree model lost the way back from row %d\n", row);
            std::abort();
        }
        nodes.data(child);
        visited += 1 + walk(nodes, child);
    }
    return visited;
}

void loadTree(const QString& fileName) {
    TTreeNodes nodes;
    TTreeControler controller(&nodes);
    if (!controller.initializeDatabase(fileName))
        return;
    TOccupationList occupations = controller.OccupationTree()->load();
    const auto loaded = static_cast<int>(occupations.size());
    int lastId = 0;
    TTreePlacer placer(nodes);
    for (auto& occupation : occupations) {
        lastId = occupation->Id();
        placer.place(std::move(occupation));
    }
    if (nodes.Count() != loaded || walk(nodes, {}) != loaded) {
        std::fprintf(stderr, "%d occupations read, %d nodes made\n", loaded, nodes.Count());
        std::abort();
    }
    if (loaded > 0 && !controller.searchTree(nodes.GetFirstNode(), lastId)) {
        std::fprintf(stderr, "The node of id %d is not found\n", lastId);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settings.setLanguage(LangEnglish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeScratchFile(QStringLiteral("KAVDB"), data, size);
    try {
        loadTree(fileName);
    } catch (const Exception&) {
        // Refused with a message, as the start-up shows it: the expected end of most inputs.
    }
    removeDatabaseCompanions(fileName);
    return 0;
}
