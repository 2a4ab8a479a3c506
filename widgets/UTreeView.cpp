/*
 * A read-only, single-selection tree view over its own node model. It emits nodeClicked when a
 * node is clicked, and when the current item changes while the view has focus. Select expands
 * every ancestor before it selects the node and scrolls to it. The context menu opens from the
 * mouse or from a menu key, both through shared helpers that call contextMenuAt, and copies an
 * occupation's code or its code and three titles separated by tabs.
 */
#include "widgets/UTreeView.h"

#include "widgets/UControls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>

TTreeView::TTreeView(QWidget* parent) : QTreeView(parent) {
    // The model is a member of the view, so the view never owns it; the destructor detaches it
    // again.
    setModel(&fItems);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(19);
    connect(this, &QTreeView::clicked, this, &TTreeView::nodeClicked);
    // Selection changes made in code while another widget has focus, such as a Select call, emit
    // nothing here.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (hasFocus())
            emit nodeClicked();
    });
}

// fItems is destroyed before the QTreeView base, so the view is detached from it first and is
// never left holding a destroyed model.
TTreeView::~TTreeView() { setModel(nullptr); }

TTreeNode* TTreeView::Selected() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Single selection gives at most one index; an empty selection gives nullptr.
    return selected.isEmpty() ? nullptr : fItems.nodeAt(selected.first());
}

void TTreeView::Select(TTreeNode* node) {
    if (!node) {
        selectionModel()->clear();
        return;
    }
    // Each ancestor is expanded, from the parent up to the root, so the node's row exists on
    // screen before scrollTo.
    for (TTreeNode* ancestor = node->Parent(); ancestor; ancestor = ancestor->Parent())
        expand(fItems.indexOf(ancestor));
    const QModelIndex index = fItems.indexOf(node);
    // ClearAndSelect makes the node both the current item and the only selected one.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    // A right-to-left view repaints only part of the row just left; its whole width is
    // repainted so that no old highlight stays behind.
    for (const QModelIndex& index : deselected.indexes()) {
        const QRect row = visualRect(index);
        viewport()->update(QRect(0, row.top(), viewport()->width(), row.height()));
    }
}

std::unique_ptr<QMenu> TTreeView::contextMenuAt(const QPoint& pos) {
    const TTreeNode* node = fItems.nodeAt(indexAt(pos));
    const TOccupation* occupation = node ? node->Data() : nullptr;
    // Empty space, or a node without occupation data, gives no menu.
    if (!occupation)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // The code and the row are captured by value, so each action copies what was under the cursor
    // when the menu was built.
    const QString code = occupation->Code();
    const QString row =
        tabSeparated({code, occupation->ArabicTitle(), occupation->EnglishTitle(), occupation->FrenshTitle()});
    menu->addAction(catalogueText("MSG_COPY_CODE", "Copy code"), this,
                    [code] { QApplication::clipboard()->setText(code); });
    menu->addAction(catalogueText("MSG_COPY_ROW", "Copy row"), this,
                    [row] { QApplication::clipboard()->setText(row + u'\n'); });
    return menu;
}

void TTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // A scroll area hands the event on with the position in the viewport.
    execContextMenu(*this, *event, [this](const QPoint& pos) { return contextMenuAt(pos); });
}

void TTreeView::keyPressEvent(QKeyEvent* event) {
    // A key that the helper does not take as a menu request goes on to the usual tree navigation.
    if (!execKeyboardMenu(*this, *event, [this](const QPoint& pos) { return contextMenuAt(pos); }))
        QTreeView::keyPressEvent(event);
}
