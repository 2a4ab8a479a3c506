/*
 * Builds the classification tree from a flat list of occupations. The worker reads the whole list,
 * then hands each occupation, together with its progress report, to the UI thread in one
 * Synchronize call, where TTreePlacer::place walks down from the roots matching code prefixes and
 * reuses matches cached in fPath. Progress runs 10, 30, then 30 to 99 over the records, then 100.
 * An empty list or any std::exception ends with tsFailure and a reason, and the exit report is
 * sent in every case.
 */
#include "workers/UTreeLoader.h"

#include "classification/UFailureReason.h"
#include "classification/UOccupationTree.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "workers/UTreeNodes.h"

#include <QAnyStringView>
#include <chrono>

TTreePlacer::TTreePlacer(TTreeNodes& nodes) : fNodes(nodes) {}

void TTreePlacer::place(std::unique_ptr<TOccupation> occupation) {
    TTreeNode* parent = nullptr;
    const QString code = occupation->Code();
    size_t level = 0;
    // Each level starts at the first child of the previous level's match. The walk stops when no
    // sibling matches or when the match has no children.
    for (TTreeNode* row = fNodes.GetFirstNode(); row; row = parent->getFirstChild(), ++level) {
        // A node at Level() 1 is compared with the first two characters of the code.
        const QStringView prefix = QStringView(code).left(row->Level() + 1);
        TTreeNode* const sibling = matchAt(level, row, prefix);
        if (!sibling)
            break;
        parent = sibling;
    }
    const TOccupation::TText title =
        settings.Language() == LangArabic ? TOccupation::txArabicTitle : TOccupation::txEnglishTitle;
    // With no match at any level, parent is nullptr and the node is added as a root.
    TTreeNode* const added = fNodes.AddChildObject(parent, title, std::move(occupation));
    // A level that found no match may find this node from now on.
    const auto addedLevel = static_cast<size_t>(added->Level());
    // If an earlier lookup at this level found nothing for a prefix equal to this whole code, the
    // new node now is that match.
    if (addedLevel < fPath.size() && !fPath[addedLevel].node && fPath[addedLevel].prefix == code)
        fPath[addedLevel].node = added;
}

TTreeNode* TTreePlacer::matchAt(size_t level, TTreeNode* firstSibling, QStringView prefix) {
    // A cached entry answers a repeat lookup, including a cached nullptr that means no sibling
    // matched.
    if (level < fPath.size() && fPath[level].prefix == prefix)
        return fPath[level].node;
    TTreeNode* sibling = firstSibling;
    // QAnyStringView compares the UTF-8 code with the UTF-16 prefix without converting either one.
    while (sibling && QAnyStringView::compare(sibling->Data()->CodeUtf8(), prefix) != 0)
        sibling = sibling->getNextSibling();
    // What lies below a new match is unknown yet.
    fPath.resize(level);
    fPath.push_back({prefix.toString(), sibling});
    return sibling;
}

TTreeLoader::TTreeLoader(TOccupationTree* occTree, TTreeNodes* target)
    : TThread("tree-loader"), fOccupationTree(occTree), fPlacer(*target) {}

void TTreeLoader::loadTree() {
    try {
        // The status text is set once and carried by every later report.
        progressStatus = systemMessage.get(QStringLiteral("MSG_ARABIC_LOAD_TREE"));
        reportProgress(10);
        fOccList = fOccupationTree->load();
        if (fOccList.empty()) {
            exitStatus = TLoadStatus::tsFailure;
            fFailureReason = QStringLiteral("The table occupation holds no occupations.");
        } else {
            reportProgress(30);
            fillTree();
            exitStatus = TLoadStatus::tsSuccess;
        }
    } catch (const std::exception& error) {
        // The waiting start-up must always hear how the load ended.
        exitStatus = TLoadStatus::tsFailure;
        fFailureReason = failureReason(error);
    }
    Synchronize([this] { notifyExit(); });
}

void TTreeLoader::fillTree() {
    const auto count = static_cast<std::int64_t>(fOccList.size());
    for (std::int64_t index = 0; index < count; ++index) {
        auto& occupation = fOccList[static_cast<size_t>(index)];
        // A non-empty list keeps count above zero. With 200 records, index 100 gives 30 + 7000/200
        // = 65, and the last index, 199, gives 99.
        progressPercent = 30 + static_cast<int>(index * 70 / count);
        // One hand-off for the node and its report: each costs a trip to the UI thread.
        Synchronize([this, &occupation] {
            // The occupation moves into its node, so the clear below only frees the emptied slots.
            fPlacer.place(std::move(occupation));
            notifyProgress();
        });
    }
    fOccList.clear();
    reportProgress(100);
    // The worker waits 600 ms after the 100 percent report before the exit report goes out.
    Pause(std::chrono::milliseconds(600));
}

void TTreeLoader::reportProgress(int percent) {
    progressPercent = percent;
    Synchronize([this] { notifyProgress(); });
}

void TTreeLoader::notifyExit() { fOnExit(nullptr, exitStatus); }

void TTreeLoader::notifyProgress() { fOnProgress(this, progressPercent, progressStatus); }
