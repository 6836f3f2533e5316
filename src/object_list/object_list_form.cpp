// SPDX-License-Identifier: GPL-3.0-or-later
#include "object_list/object_list_form.h"

#include <algorithm>
#include <utility>

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "object_list/object_list_texts.h"
#include "view/geometry.h"

namespace {

constexpr int kGap = 8;
// The board's right edge in the main window, and a little more.
constexpr int kBoardClear = 8 + kBoardPixels + kGap;

} // namespace

TObjectListForm::TObjectListForm(QWidget* owner, const TBoardDocument& document, const TFateWatch& fate,
                                 THighlight highlight)
    : QDialog(owner), StatusLabel(new QLabel(this)), Table(new QTableWidget(this)), document_(document), fate_(fate),
      highlight_(std::move(highlight)) {
    setWindowTitle(QStringLiteral("物体一覧"));
    const QStringList headers = ObjectListHeaders();
    Table->setColumnCount(static_cast<int>(headers.size()));
    Table->setHorizontalHeaderLabels(headers);
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name takes what the numbers leave; a long one is elided, in full
    // in its tip.
    QHeaderView* header = Table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    Table->setTextElideMode(Qt::ElideRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(Table);
    resize(320, 300);
    connect(Table, &QTableWidget::itemSelectionChanged, this, [this] { RowPicked(); });
}

TObjectListForm::~TObjectListForm() = default;

void TObjectListForm::Open(bool boardFree) {
    if (!placed_) PlaceBesideOwner();
    show();
    raise();
    activateWindow();
    SetBoardFree(boardFree);
    Relist();
}

// Beside the main window, where it hides no cell of the board: on its right,
// or as far right as the screen allows; the board is on the owner's left.
void TObjectListForm::PlaceBesideOwner() {
    placed_ = true;
    const QWidget* owner = parentWidget();
    if (owner == nullptr || owner->screen() == nullptr) return;
    const QRect screen = owner->screen()->availableGeometry();
    const QRect frame = owner->frameGeometry();
    const int left = std::max(std::min(frame.right() + kGap, screen.right() - width()), frame.left() + kBoardClear);
    move(left, std::max(frame.top(), screen.top()));
}

// A run's board is the worker's: the list waits for the hand-back.
void TObjectListForm::SetBoardFree(bool boardFree) {
    if (boardFree == boardFree_) return;
    boardFree_ = boardFree;
    if (boardFree) {
        Relist();
    } else {
        Clear();
        StatusLabel->setText(ObjectListRunningStatus());
    }
}

void TObjectListForm::hideEvent(QHideEvent* event) {
    highlight_({});
    QDialog::hideEvent(event);
}

// The fate watch has heard of the change first: its fate is the board's.
void TObjectListForm::Relist() {
    if (!isVisible() || !boardFree_) return;
    Clear();
    if (document_.Topology() == TTopology::Torus) {
        StatusLabel->setText(ObjectListTorusStatus());
        return;
    }
    const TFate fate = fate_.Fate();
    const TBoardState& board = document_.Board();
    objects_ = ObjectsOfFate(board.cells, board.rules, fate);
    kinds_ = CountObjectKinds(objects_);
    StatusLabel->setText(ObjectListStatus(fate, objects_.size()));
    Table->setRowCount(static_cast<int>(kinds_.size()));
    for (int row = 0; row < Table->rowCount(); ++row) {
        const TObjectKind& kind = kinds_[static_cast<std::size_t>(row)];
        const QStringList cells = ObjectKindCells(kind);
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0 && column < 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == 0) item->setToolTip(cells[column]);
            if (column == 4 && kind.heldByWall) item->setToolTip(WallMarkTip());
            Table->setItem(row, column, item);
        }
    }
}

void TObjectListForm::Clear() {
    Table->clearSelection();
    Table->setRowCount(0);
    objects_.clear();
    kinds_.clear();
    highlight_({});
}

void TObjectListForm::RowPicked() {
    TBoardHighlight highlight;
    const QList<QTableWidgetItem*> picked = Table->selectedItems();
    if (!picked.isEmpty()) {
        const TObjectKind& kind = kinds_.at(static_cast<std::size_t>(picked.first()->row()));
        for (const TLifeObject& object : objects_) {
            if (!IsOfKind(object, kind)) continue;
            highlight.cells.insert(highlight.cells.end(), object.cells.begin(), object.cells.end());
            highlight.boxes.push_back(object.box);
        }
    }
    highlight_(highlight);
}
