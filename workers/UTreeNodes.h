#pragma once

#include "classification/UOccupation.h"

#include <QAbstractItemModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One node of the classification tree: the occupation it carries and owns, which of its
// texts it shows, and its place among the nodes (level, parent, first child, next sibling).
class TTreeNode {
public:
    // Made when asked for: a view asks only for the nodes it shows.
    QString Text() const { return QString::fromUtf8(ShownUtf8()); }
    QUtf8StringView ShownUtf8() const { return fData ? fData->Utf8(fShownText) : QUtf8StringView(); }
    const TOccupation* Data() const { return fData.get(); }
    // 0 for a root node, one more per step down.
    int Level() const { return fLevel; }
    // The parent node, or nullptr for a root node.
    TTreeNode* Parent() const { return fParent && fParent->fLevel >= 0 ? fParent : nullptr; }
    TTreeNode* getFirstChild() const { return fChildren.empty() ? nullptr : fChildren.front().get(); }
    TTreeNode* getNextSibling() const;
    bool HasChildren() const { return !fChildren.empty(); }
    int Count() const { return static_cast<int>(fChildren.size()); }
    TTreeNode* Item(int index) const { return fChildren[static_cast<size_t>(index)].get(); }

private:
    friend class TTreeNodes;

    std::unique_ptr<TOccupation> fData;
    TOccupation::TText fShownText = TOccupation::txEnglishTitle;
    TTreeNode* fParent = nullptr; // the hidden top node for a root node
    int fIndex = 0;
    int fLevel = -1;
    std::vector<std::unique_ptr<TTreeNode>> fChildren;
};

// The nodes of a tree view, as a Qt item model: nodes are only ever added as the last
// child of a node or as the last root, each insertion a single row insertion.
class TTreeNodes : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TTreeNodes(QObject* parent = nullptr);
    ~TTreeNodes() override;

    // The first root node, or nullptr while the tree is empty.
    TTreeNode* GetFirstNode() const { return fTop.getFirstChild(); }
    // Adds a node as the last child of parent, or as the last root when parent is nullptr,
    // showing data's text shownTitle.
    TTreeNode* AddChildObject(TTreeNode* parent, TOccupation::TText shownTitle, std::unique_ptr<TOccupation> data);
    // Every node of the tree.
    int Count() const { return fCount; }

    QModelIndex indexOf(const TTreeNode* node) const;
    TTreeNode* nodeAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TTreeNode& nodeOrTop(const QModelIndex& index) const;

    TTreeNode fTop; // the hidden node above the roots
    int fCount = 0;
};

// The first node that matches, in pre-order over node, its following siblings and all their
// descendants; nullptr when none does or node is nullptr.
TTreeNode* findNode(TTreeNode* node, const std::function<bool(const TTreeNode&)>& matches);
