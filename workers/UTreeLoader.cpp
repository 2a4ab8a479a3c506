#include "workers/UTreeLoader.h"

#include "classification/UFailureReason.h"
#include "classification/UOccupationTree.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "workers/UTreeNodes.h"

#include <QAnyStringView>
#include <chrono>

void placeOccupation(TTreeNodes& nodes, std::unique_ptr<TOccupation> occupation) {
    TTreeNode* parent = nullptr;
    const QString code = occupation->Code();
    for (TTreeNode* row = nodes.GetFirstNode(); row; row = parent->getFirstChild()) {
        const QStringView prefix = QStringView(code).left(row->Level() + 1);
        TTreeNode* sibling = row;
        while (sibling && QAnyStringView::compare(sibling->Data()->CodeUtf8(), prefix) != 0)
            sibling = sibling->getNextSibling();
        if (!sibling)
            break;
        parent = sibling;
    }
    const QString text = settings.Language() == LangArabic ? occupation->ArabicTitle() : occupation->EnglishTitle();
    nodes.AddChildObject(parent, text, std::move(occupation));
}

TTreeLoader::TTreeLoader(TOccupationTree* occTree, TTreeNodes* target) : fOccupationTree(occTree), fTarget(target) {}

void TTreeLoader::loadTree() {
    try {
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
        Synchronize([this, &occupation] { placeOccupation(*fTarget, std::move(occupation)); });
        const auto step = static_cast<int>(index * 70 / count);
        reportProgress(step >= 70 ? 100 : 30 + step);
    }
    fOccList.clear();
    reportProgress(100);
    Pause(std::chrono::milliseconds(600));
}

void TTreeLoader::reportProgress(int percent) {
    progressPercent = percent;
    Synchronize([this] { notifyProgress(); });
}

void TTreeLoader::notifyExit() { fOnExit(nullptr, exitStatus); }

void TTreeLoader::notifyProgress() { fOnProgress(this, progressPercent, progressStatus); }
