/*
 * A Qt item model over an append-only tree whose nodes each own one occupation and their children
 * through unique_ptr. A hidden top node, at level -1, holds the roots, so every node has a parent,
 * roots get level 0, and each node's fIndex is its row among its siblings. Model indexes carry the
 * node itself as their internal pointer, and the invalid index stands for the top node. findNode
 * searches the tree in pre-order.
 */
#include "workers/UTreeNodes.h"

#include "platform/UShownText.h"

// Moves to the next slot of the parent's children. Roots have the top node as parent, so they
// chain too; the last child gets nullptr.
TTreeNode* TTreeNode::getNextSibling() const {
    const auto next = static_cast<size_t>(fIndex) + 1;
    return fParent && next < fParent->fChildren.size() ? fParent->fChildren[next].get() : nullptr;
}

TTreeNodes::TTreeNodes(QObject* parent) : QAbstractItemModel(parent) {}

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, TOccupation::TText shownTitle,
                                      std::unique_ptr<TOccupation> data) {
    // A null parent adds a root under the hidden top node, whose index is the invalid one that
    // indexOf gives for nullptr.
    TTreeNode& owner = parent ? *parent : fTop;
    const int row = owner.Count();
    // The row equals the current count, so the new row is always appended. Example: a parent with
    // three children inserts row 3.
    beginInsertRows(indexOf(parent), row, row);
    auto node = std::make_unique<TTreeNode>();
    node->fShownText = shownTitle;
    node->fData = std::move(data);
    node->fParent = &owner;
    node->fIndex = row;
    // Example: a root under the top node gets level 0, and its children get level 1.
    node->fLevel = owner.fLevel + 1;
    TTreeNode* added = node.get();
    owner.fChildren.push_back(std::move(node));
    ++fCount;
    endInsertRows();
    return added;
}

QModelIndex TTreeNodes::indexOf(const TTreeNode* node) const {
    // createIndex needs a non-const pointer; nodeAt casts it back.
    return node ? createIndex(node->fIndex, 0, const_cast<TTreeNode*>(node)) : QModelIndex();
}

TTreeNode* TTreeNodes::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

const TTreeNode& TTreeNodes::nodeOrTop(const QModelIndex& index) const {
    const TTreeNode* node = nodeAt(index);
    return node ? *node : fTop;
}

QModelIndex TTreeNodes::index(int row, int column, const QModelIndex& parent) const {
    const TTreeNode& owner = nodeOrTop(parent);
    if (column != 0 || row < 0 || row >= owner.Count())
        return {};
    return createIndex(row, 0, owner.Item(row));
}

QModelIndex TTreeNodes::parent(const QModelIndex& child) const {
    const TTreeNode* node = nodeAt(child);
    // The top node has no index of its own, so a root's parent is the invalid index.
    if (!node || node->fParent == &fTop)
        return {};
    return indexOf(node->fParent);
}

int TTreeNodes::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children; a cell in any other column reports none.
    return parent.column() > 0 ? 0 : nodeOrTop(parent).Count();
}

int TTreeNodes::columnCount(const QModelIndex&) const { return 1; }

QVariant TTreeNodes::data(const QModelIndex& index, int role) const {
    const TTreeNode* node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole)
        return shownText(node->ShownUtf8());
    if (role != Qt::ToolTipRole)
        return {};
    // The code before the text, which may not fit the width of the view; the code is
    // isolated so that it reads left to right beside an Arabic title.
    if (!node->fData || node->fData->Code().isEmpty())
        return shownText(node->ShownUtf8());
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop-isolate marks that wrap the
    // code.
    return QStringLiteral("\u2066%1\u2069 \u2013 %2").arg(shownText(node->fData->Code()), shownText(node->ShownUtf8()));
}

TTreeNode* findNode(TTreeNode* node, const std::function<bool(const TTreeNode&)>& matches) {
    // Siblings are walked by the loop and children by recursion, so the depth of the recursion
    // grows with the depth of the tree.
    for (; node; node = node->getNextSibling()) {
        if (matches(*node))
            return node;
        if (TTreeNode* found = findNode(node->getFirstChild(), matches))
            return found;
    }
    return nullptr;
}
