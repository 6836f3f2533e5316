// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "document/board_document.h"
#include "document/board_listener.h"
#include "document/fate_watch.h"
#include "engine/object_kinds.h"
#include "view/board_highlight.h"

class QLabel;
class QTableWidget;

// "物体一覧": the still lifes and oscillators of the main window's board, a
// row for each kind, once the board's fate is known. It follows the document
// as a listener and lists again after every change; before the fate is known
// and while a run holds the board it says so and lists nothing. The row picked
// highlights the objects of its kind on the board until the board changes or
// the list closes.
class TObjectListForm final : public QDialog, public TBoardListener {
public:
    using THighlight = std::function<void(const TBoardHighlight&)>;

    // Owned by `owner`, which must outlive it and keep `fate` listening
    // before it; `highlight` shows cells on the board, or none.
    TObjectListForm(QWidget* owner, const TBoardDocument& document, const TFateWatch& fate, THighlight highlight);
    ~TObjectListForm() override;

    // Shows the list, or brings it to the front, listing the board now unless
    // a run holds it.
    void Open(bool boardFree);
    // A run holds the board from its start until it is handed back.
    void SetBoardFree(bool boardFree);

    QLabel* StatusLabel;
    QTableWidget* Table;
    // The kinds listed, a row each, most common first.
    const std::vector<TObjectKind>& Kinds() const { return kinds_; }

    void CellEdited(std::int32_t, std::int32_t) override { Relist(); }
    void CellsEdited() override { Relist(); }
    void GenerationStepped() override { Relist(); }
    void BoardReplaced() override { Relist(); }
    void RulesChanged() override { Relist(); }
    void TopologyChanged() override { Relist(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceBesideOwner();
    void Relist();
    void Clear();
    void RowPicked();

    const TBoardDocument& document_;
    const TFateWatch& fate_;
    THighlight highlight_;
    bool boardFree_ = true;
    bool placed_ = false;
    std::vector<TLifeObject> objects_;
    std::vector<TObjectKind> kinds_;
};
