// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "atlas/atlas_database.h"
#include "engine/board_state.h"
#include "platform/button.h"
#include "platform/dialogs.h"
#include "platform/panel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class TAtlasLegendView;
class TAtlasMosaicView;

// What the rule browser asks of the main window: take a rule as one step of
// the history, and put a board in place of the current one, also one step.
struct TRuleAtlasActions {
    std::function<void(const TRuleTable&)> applyRules;
    // A sample soup, with the topology the atlas's census ran it on.
    std::function<void(const TBoardState&, TTopology)> placeBoard;
};

// "規則一覧": the atlas mosaic of every rule, to zoom, scroll and filter, with
// its axes and legend; the rule under the pointer or searched for is framed
// and described, as is the board's rule framed; a click applies a rule and a
// button puts its first sample soup on the board.
class TRuleAtlasForm final : public QWidget {
public:
    TRuleAtlasForm(QWidget* owner, TRuleAtlasActions actions);
    ~TRuleAtlasForm() override;

    // Shows the atlas in `path`; a file that is no atlas is refused with a
    // message and the atlas shown so far stays.
    bool Open(const std::filesystem::path& path);
    const TAtlas* Atlas() const { return atlas_.get(); }
    // How many of the atlas's rules pass the filters.
    std::int32_t ShownRules() const { return shownRules_; }
    bool Passes(const TAtlasRule& rule) const;
    // The board's rule, framed on the mosaic.
    void ShowCurrentRule(const TRuleTable& rules);

    TButton* OpenButton;
    QLineEdit* SearchField;  // a rule as the rule dialog takes it: scrolled to and described
    QComboBox* FateFilter;   // first item: every fate; then TAtlasFate order
    QCheckBox* PeriodFilter; // only rules with an oscillating soup of a period in range
    QSpinBox* PeriodFrom;
    QSpinBox* PeriodTo;
    // Only rules whose soups end with an object of this name ("xs4_33"), held
    // by the wall or not; empty: every rule. Off for an atlas without objects.
    QLineEdit* ObjectFilter;
    TButton* ZoomInButton;
    TButton* ZoomOutButton;
    TButton* SoupButton; // the chosen rule's first sample soup onto the board
    QScrollArea* Scroll;
    TAtlasMosaicView* Mosaic;
    TAtlasLegendView* Legend;
    TPanel* InfoPanel;   // the rule under the pointer
    TPanel* StatusPanel; // the atlas shown and how many rules pass
    TOpenDialog OpenDialog;

private:
    void BuildLayout();
    void OpenClick();
    void Hovered(std::int32_t rule);
    void Clicked(std::int32_t rule);
    void SoupClick();
    void Search();
    void Zoom(int step);
    // The picture with the tiles the filters leave out faded.
    void Refilter();
    // The rules producing the object the filter names, then Refilter.
    void ObjectFilterChanged();
    void UpdateControls();

    TRuleAtlasActions actions_;
    std::unique_ptr<TAtlas> atlas_;
    std::filesystem::path atlasPath_;
    QImage picture_; // every tile at kAtlasBaseTile pixels
    std::int32_t shownRules_ = 0;
    std::optional<std::int32_t> chosen_; // the rule last clicked
    // By rule number, while the object filter names an object.
    std::optional<std::vector<bool>> producing_;
};

// Found from the running program's folder, as installed or as built.
std::optional<std::filesystem::path> ProgramAtlas();
