// SPDX-License-Identifier: GPL-3.0-or-later
#include "rule_atlas/rule_atlas_form.h"

#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "atlas/installed_atlas.h"
#include "atlas/mosaic_layout.h"
#include "census/soup.h"
#include "engine/rule_input.h"
#include "engine/rule_number.h"
#include "platform/fonts.h"
#include "view/atlas_mosaic.h"
#include "rule_atlas/atlas_legend_view.h"
#include "rule_atlas/atlas_mosaic_view.h"
#include "rule_atlas/atlas_texts.h"
#include "platform/file_path.h"
#include "view/rule_input_text.h"

namespace {

// Runs the window that shows a rule atlas as a mosaic, filters it, and sends rules and sample
// soups to the main window. Open reads an atlas and paints it once into picture_, which stays
// unfaded. A filter change leads to Refilter, which copies that picture, fades the tiles that fail
// Passes and hands the copy to Mosaic. UpdateControls then derives the buttons and the status line
// from the atlas, the filters, the tile size and chosen_. A click sets chosen_, and SoupClick
// later reads it to find the soup to place. Until an atlas has been opened atlas_ is null, so the
// handlers check it first.
const QString kTitle = QStringLiteral("規則一覧");
// Tile sizes on screen, smallest first; the browser opens on the third.
constexpr std::array<int, 6> kZooms = {2, 4, 8, 16, 32, 48};
constexpr std::size_t kFirstZoom = 2;
constexpr int kMostPeriod = 1'000'000;

// One part colour to three parts white, so a hue stays faintly visible: a channel of 0 becomes
// 191, 100 becomes 216 and 255 stays 255. The result is opaque.
QRgb Faded(QRgb colour) {
    return qRgb((qRed(colour) + 3 * 255) / 4, (qGreen(colour) + 3 * 255) / 4, (qBlue(colour) + 3 * 255) / 4);
}

} // namespace

// Needs the QCoreApplication to exist already, since the folder is asked of it.
std::optional<std::filesystem::path> ProgramAtlas() {
    return InstalledAtlas(ToPath(QCoreApplication::applicationDirPath()));
}

TRuleAtlasForm::TRuleAtlasForm(QWidget* owner, TRuleAtlasActions actions)
    : QWidget(owner, Qt::Window), OpenDialog(this), actions_(std::move(actions)) {
    setWindowTitle(kTitle);
    setFont(SystemFont(12));
    BuildLayout();
    OpenDialog.DefaultExt = QStringLiteral("sqlite");
    OpenDialog.Filter = QStringLiteral("規則一覧(*.sqlite)|*.sqlite|すべてのファイル|*.*");
    OpenDialog.Options = ofHideReadOnly | ofFileMustExist;
    // Reads the widgets, so it has to come after BuildLayout; with no atlas yet it turns the
    // object filter and the soup button off.
    UpdateControls();
}

TRuleAtlasForm::~TRuleAtlasForm() = default;

void TRuleAtlasForm::BuildLayout() {
    OpenButton = new TButton(this, QStringLiteral("開く(&O)..."));
    SearchField = new QLineEdit(this);
    SearchField->setPlaceholderText(QStringLiteral("B3/S23、18467、Day & Night…"));
    auto* searchLabel = new QLabel(QStringLiteral("検索(&F):"), this);
    searchLabel->setBuddy(SearchField);
    FateFilter = new QComboBox(this);
    FateFilter->addItem(QStringLiteral("すべての結末"));
    // Added in TAtlasFate order behind the item for no filter, so item i stands for fate i - 1.
    // Passes relies on that offset.
    for (std::size_t fate = 0; fate < kAtlasFates; ++fate)
        FateFilter->addItem(QStringLiteral("主に") + AtlasFateText(static_cast<TAtlasFate>(fate)));
    PeriodFilter = new QCheckBox(QStringLiteral("周期(&P)"), this);
    PeriodFrom = new QSpinBox(this);
    PeriodTo = new QSpinBox(this);
    // The range comes before the values: a spin box starts with a maximum of 99 and would cut
    // kMostPeriod down to it.
    for (QSpinBox* box : {PeriodFrom, PeriodTo}) box->setRange(1, kMostPeriod);
    // Starting at 2 leaves still patterns, of period 1, out of the period filter until the user
    // lowers it.
    PeriodFrom->setValue(2);
    PeriodTo->setValue(kMostPeriod);
    ObjectFilter = new QLineEdit(this);
    ObjectFilter->setPlaceholderText(QStringLiteral("xs4_33…"));
    ObjectFilter->setClearButtonEnabled(true);
    ObjectFilter->setFixedWidth(240);
    auto* objectLabel = new QLabel(QStringLiteral("物体(&T):"), this);
    objectLabel->setBuddy(ObjectFilter);
    ZoomInButton = new TButton(this, QStringLiteral("拡大(&+)"));
    ZoomOutButton = new TButton(this, QStringLiteral("縮小(&-)"));
    SoupButton = new TButton(this, QStringLiteral("見本を配置(&S)"));

    Mosaic = new TAtlasMosaicView(nullptr);
    Mosaic->SetTileSize(kZooms[kFirstZoom]);
    Scroll = new QScrollArea(this);
    Scroll->setWidget(Mosaic); // owns it
    Legend = new TAtlasLegendView(this);
    InfoPanel = new TPanel(this, TAlignment::taLeftJustify);
    InfoPanel->setMinimumHeight(InfoPanel->fontMetrics().lineSpacing() * 5 + 4);
    InfoPanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusPanel = new TPanel(this, TAlignment::taLeftJustify);

    auto* tools = new QHBoxLayout;
    tools->addWidget(OpenButton);
    tools->addSpacing(12);
    tools->addWidget(searchLabel);
    tools->addWidget(SearchField);
    tools->addSpacing(12);
    tools->addWidget(FateFilter);
    tools->addWidget(PeriodFilter);
    tools->addWidget(PeriodFrom);
    tools->addWidget(new QLabel(QStringLiteral("〜"), this));
    tools->addWidget(PeriodTo);
    tools->addSpacing(12);
    tools->addWidget(ZoomInButton);
    tools->addWidget(ZoomOutButton);
    tools->addStretch();
    tools->addWidget(SoupButton);
    // A row of its own, so that the search keeps its width.
    auto* objects = new QHBoxLayout;
    objects->addWidget(objectLabel);
    objects->addWidget(ObjectFilter);
    objects->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(objects);
    layout->addWidget(Scroll, 1);
    layout->addWidget(Legend);
    layout->addWidget(InfoPanel);
    layout->addWidget(StatusPanel);
    resize(1000, 550);

    // Handlers are attached once the widgets exist and hold their starting values. Attached
    // earlier, the setValue calls above would run Refilter and UpdateControls on widgets not yet
    // made.
    OpenButton->OnClick = [this] { OpenClick(); };
    ZoomInButton->OnClick = [this] { Zoom(1); };
    ZoomOutButton->OnClick = [this] { Zoom(-1); };
    SoupButton->OnClick = [this] { SoupClick(); };
    connect(SearchField, &QLineEdit::textChanged, this, [this] { Search(); });
    // Return searches again although the text is unchanged, which brings the rule back after the
    // view has been scrolled away.
    connect(SearchField, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(FateFilter, &QComboBox::currentIndexChanged, this, [this] { Refilter(); });
    connect(PeriodFilter, &QCheckBox::toggled, this, [this] { Refilter(); });
    connect(ObjectFilter, &QLineEdit::textChanged, this, [this] { ObjectFilterChanged(); });
    // The period range never runs backwards: moving one end past the other
    // takes the other along, and that change refilters.
    connect(PeriodFrom, &QSpinBox::valueChanged, this, [this](int from) {
        // With a range of 2 to 10, moving the start to 15 sets the end to 15. The end's handler
        // then finds 15 not above 15 and refilters, so this one returns without a second pass.
        if (PeriodTo->value() < from) return PeriodTo->setValue(from);
        Refilter();
    });
    connect(PeriodTo, &QSpinBox::valueChanged, this, [this](int to) {
        if (PeriodFrom->value() > to) return PeriodFrom->setValue(to);
        Refilter();
    });
    Mosaic->OnHover = [this](std::int32_t rule) { Hovered(rule); };
    Mosaic->OnClick = [this](std::int32_t rule) { Clicked(rule); };
}

bool TRuleAtlasForm::Open(const std::filesystem::path& path) {
    auto read = ReadAtlas(path);
    if (!read) {
        ShowMessage(AtlasErrorText(read.error()));
        return false;
    }
    // Nothing is changed before this point, which is what keeps the old atlas on a failed read.
    // From here the picture and the choice must be renewed before ObjectFilterChanged, whose
    // Refilter and UpdateControls use them.
    atlas_ = std::make_unique<TAtlas>(std::move(*read));
    atlasPath_ = path;
    picture_ = PaintMosaic(*atlas_, kAtlasBaseTile);
    // A rule chosen in the previous atlas must not pick a soup from this one.
    chosen_.reset();
    Legend->SetMaxGenerations(atlas_->maxGenerations);
    Legend->SetTopology(atlas_->topology);
    InfoPanel->SetCaption(QString());
    // The filter text outlives the atlas, so its set of rules is worked out anew; this also paints
    // the mosaic and updates the status line.
    ObjectFilterChanged();
    return true;
}

// An empty producing_ means no object filter, while a set one with no flag true means that no rule
// passes. Blanks alone count as no name.
void TRuleAtlasForm::ObjectFilterChanged() {
    producing_.reset();
    const std::string name = ObjectFilter->text().trimmed().toStdString();
    if (atlas_ && atlas_->hasObjects && !name.empty()) {
        // One flag for each rule number, so that Passes looks a rule up directly instead of
        // searching the list.
        producing_.emplace(static_cast<std::size_t>(kRuleNumbers), false);
        for (const std::int32_t number : RulesProducing(*atlas_, name))
            (*producing_)[static_cast<std::size_t>(number)] = true;
    }
    Refilter();
}

// A rule must satisfy the fate, object and period filters together; one that is off lets it
// through.
bool TRuleAtlasForm::Passes(const TAtlasRule& rule) const {
    const int fate = FateFilter->currentIndex();
    if (fate > 0 && rule.CommonFate() != static_cast<TAtlasFate>(fate - 1)) return false;
    if (producing_ && !(*producing_)[static_cast<std::size_t>(rule.number)]) return false;
    if (!PeriodFilter->isChecked()) return true;
    // The smallest period not below the start decides alone. For a range of 3 to 7, periods 2 and
    // 5 give 5, which passes; periods 2 and 8 give 8, which does not.
    const auto first = rule.periods.lower_bound(PeriodFrom->value());
    return first != rule.periods.end() && first->first <= PeriodTo->value();
}

void TRuleAtlasForm::Refilter() {
    shownRules_ = 0;
    if (!atlas_) {
        UpdateControls();
        return;
    }
    // Shares its pixels with picture_ until the first scanLine call detaches it. Fading picture_
    // itself would make tiles paler with each change of filter.
    QImage shown = picture_;
    for (std::int32_t number = 0; number < kRuleNumbers; ++number) {
        const TAtlasRule* rule = atlas_->Rule(number);
        // A rule the atlas does not hold is neither counted nor faded.
        if (rule == nullptr) continue;
        if (Passes(*rule)) {
            ++shownRules_;
            continue;
        }
        const TTile tile = TileOfRule(number);
        for (int y = 0; y < kAtlasBaseTile; ++y) {
            // Treating a line as QRgb needs a picture of 32 bits a pixel from PaintMosaic.
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(tile.row * kAtlasBaseTile + y));
            for (int x = tile.column * kAtlasBaseTile; x < (tile.column + 1) * kAtlasBaseTile; ++x)
                line[x] = Faded(line[x]);
        }
    }
    Mosaic->SetPicture(shown);
    UpdateControls();
}

void TRuleAtlasForm::UpdateControls() {
    const bool periods = PeriodFilter->isChecked();
    PeriodFrom->setEnabled(periods);
    PeriodTo->setEnabled(periods);
    const bool objects = atlas_ && atlas_->hasObjects;
    ObjectFilter->setEnabled(objects);
    ObjectFilter->setToolTip(atlas_ && !objects ? AtlasNoObjectsText() : QString());
    const std::size_t zoom =
        static_cast<std::size_t>(std::find(kZooms.begin(), kZooms.end(), Mosaic->TileSize()) - kZooms.begin());
    ZoomInButton->setEnabled(zoom + 1 < kZooms.size());
    ZoomOutButton->setEnabled(zoom > 0);
    const TAtlasRule* chosen = atlas_ && chosen_ ? atlas_->Rule(*chosen_) : nullptr;
    // The same lookup as in SoupClick, so the button is on just when there is a soup to place.
    SoupButton->setEnabled(chosen != nullptr && chosen->FirstSample(chosen->CommonFate()).has_value());
    if (!atlas_) {
        StatusPanel->SetCaption(QStringLiteral("規則一覧がありません。「開く」で選んでください。"));
        return;
    }
    StatusPanel->SetCaption(QStringLiteral("%1: %2 規則中 %3 規則を表示")
                                .arg(QString::fromStdString(atlasPath_.string()))
                                .arg(atlas_->RuleCount())
                                .arg(shownRules_));
}

void TRuleAtlasForm::OpenClick() {
    // The result can be dropped, as Open reports a failure itself.
    if (OpenDialog.Execute()) Open(ToPath(OpenDialog.FileName));
}

void TRuleAtlasForm::Hovered(std::int32_t rule) {
    if (rule < 0 || !atlas_) return; // the last rule stays described and framed
    Mosaic->SetMarkedRule(rule);
    InfoPanel->SetCaption(AtlasRuleText(rule, atlas_->Rule(rule), atlas_->hasObjects));
}

void TRuleAtlasForm::ShowCurrentRule(const TRuleTable& rules) { Mosaic->SetCurrentRule(RuleNumber(rules)); }

// As typed: a rule is framed, scrolled into the middle of the view and
// described; a text no rule is says why.
void TRuleAtlasForm::Search() {
    const auto read = ParseRuleInput(SearchField->text().toStdString());
    if (!read) {
        // The frame stays on the rule last marked while the text is unfinished.
        InfoPanel->SetCaption(RuleInputText(read));
        return;
    }
    const std::int32_t rule = RuleNumber(*read);
    Mosaic->SetMarkedRule(rule);
    const QPoint centre = Mosaic->TileCentre(rule);
    // Margins of half the view pull the tile to its middle; near the mosaic's edge the scroll bars
    // stop short of that.
    Scroll->ensureVisible(centre.x(), centre.y(), Scroll->viewport()->width() / 2, Scroll->viewport()->height() / 2);
    InfoPanel->SetCaption(atlas_ ? AtlasRuleText(rule, atlas_->Rule(rule), atlas_->hasObjects) : RuleInputText(read));
}

void TRuleAtlasForm::Clicked(std::int32_t rule) {
    if (!atlas_) return;
    chosen_ = rule;
    if (actions_.applyRules) actions_.applyRules(RuleOfNumber(rule));
    UpdateControls();
}

// The soup of the fate the tile shows, under the rule it belongs to.
void TRuleAtlasForm::SoupClick() {
    const TAtlasRule* rule = atlas_ && chosen_ ? atlas_->Rule(*chosen_) : nullptr;
    if (rule == nullptr) return;
    const auto sample = rule->FirstSample(rule->CommonFate());
    if (!sample || !actions_.placeBoard) return;
    actions_.placeBoard(*MakeSoup(sample->root, sample->soup, rule->rules), atlas_->topology);
}

// Keeps the point at the middle of the view where it was on the mosaic.
void TRuleAtlasForm::Zoom(int step) {
    // Signed, as a step down from the smallest size gives -1, which the next line turns away.
    const auto at = std::find(kZooms.begin(), kZooms.end(), Mosaic->TileSize()) - kZooms.begin() + step;
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(kZooms.size())) return;
    const int before = Mosaic->TileSize();
    const int after = kZooms[static_cast<std::size_t>(at)];
    const QSize view = Scroll->viewport()->size();
    // The middle in tiles, independent of zoom: scrolled to 400 in a view 800 wide, 8-pixel tiles
    // put it at 100. At 16 pixels the bar then goes to 100 * 16 - 400 = 1200.
    const double centreX = (Scroll->horizontalScrollBar()->value() + view.width() / 2.0) / before;
    const double centreY = (Scroll->verticalScrollBar()->value() + view.height() / 2.0) / before;
    // Resized before scrolling, because a scroll bar clamps its value to the range it has at that
    // moment.
    Mosaic->SetTileSize(after);
    Scroll->horizontalScrollBar()->setValue(static_cast<int>(centreX * after - view.width() / 2.0));
    Scroll->verticalScrollBar()->setValue(static_cast<int>(centreY * after - view.height() / 2.0));
    UpdateControls();
}
