// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's fixed layout: every control's place and caption. The menus
// come from the command table.
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "platform/fonts.h"
#include "view/file_filters.h"
#include "view/geometry.h"
#include "view/window_icon.h"
#include "window/main_window.h"
#include "window/window_texts.h"

namespace {

constexpr int kOuterWidth = 720;
constexpr int kOuterHeight = 574;

template <class TControl> TControl* Place(TControl* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace

void TForm1::BuildLayout() {
    SetCaption(kAppTitle + QLatin1Char(' '));
    SetOuterSize(kOuterWidth, kOuterHeight);
    setFont(SystemFont(12));
    setWindowIcon(QIcon(QPixmap::fromImage(WindowIconImage())));

    // Created in tab order; the panels take no focus.
    QWidget* client = Client();
    screen = Place(new TImage(client), 8, 2, kBoardPixels, kBoardPixels);
    xZahyo = Place(new TPanel(client, TAlignment::taLeftJustify), 8, 488, 80, 18);
    xZahyo->SetCaption(QStringLiteral("X="));
    yZahyo = Place(new TPanel(client, TAlignment::taLeftJustify), 104, 488, 80, 18);
    yZahyo->SetCaption(QStringLiteral("Y="));
    CtrButton = Place(new TButton(client, kRunCaption), 496, 352, 97, 25);
    creN = Place(new TPanel(client, TAlignment::taLeftJustify), 192, 488, 97, 18);
    creN->SetCaption(QStringLiteral("生物数"));
    ruleP = Place(new TPanel(client, TAlignment::taLeftJustify), 504, 48, 192, 290);
    ruleP->setFont(SystemFont(11));
    Panel1 = Place(new TPanel(client, TAlignment::taCenter), 504, 8, 192, 32);
    Panel1->SetCaption(QStringLiteral("周辺の生物数と生死"));
    NextButton = Place(new TButton(client, QStringLiteral("世代更新(&N)")), 608, 352, 97, 25);
    // Wide enough for "世代 -2147483648" (107 pixels in 12-pixel IPA P Gothic).
    sedaiP = Place(new TPanel(client, TAlignment::taLeftJustify), 304, 488, 112, 18);
    sedaiP->SetCaption(QStringLiteral("世代"));
    fateP = Place(new TPanel(client, TAlignment::taLeftJustify), 424, 488, 90, 18);
    // Right of the fate, under the buttons: a place no other control uses.
    selectP = Place(new TPanel(client, TAlignment::taLeftJustify), 520, 488, 120, 18);
    // In the blank between the two rows of buttons, so no other pixel changes.
    ruleTitleP = Place(new TPanel(client, TAlignment::taLeftJustify), 496, 424, 211, 24);
    ClearButton = Place(new TButton(client, QStringLiteral("クリア(&C)")), 496, 392, 97, 25);
    MsaveButton = Place(new TButton(client, QStringLiteral("状況記憶(&S)")), 496, 456, 99, 25);
    MloadButton = Place(new TButton(client, QStringLiteral("状況再生(&L)")), 608, 456, 99, 25);
    RandButton = Place(new TButton(client, QStringLiteral("乱数配置(&P)")), 608, 392, 97, 25);

    screen->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
        screenMouseDown(button, shift, x, y);
    };
    screen->OnMouseMove = [this](TShiftState shift, int x, int y) { screenMouseMove(shift, x, y); };
    screen->OnMouseUp = [this](TMouseButton button, TShiftState shift, int x, int y) {
        screenMouseUp(button, shift, x, y);
    };

    OpenDialog.DefaultExt = QStringLiteral("lfd");
    OpenDialog.Filter = OpenDialogFilter();
    SaveDialog.DefaultExt = QStringLiteral("lfd");
    SaveDialog.Filter = QStringLiteral("状況データ(*.lfd;*.LFD)|*.lfd;*.LFD|すべてのファイル|*.*");
}

void TForm1::BuildRuleSelectors() {
    for (std::int32_t i = 0; i < kRuleCount; ++i) {
        auto* group = new TRadioGroup(ruleP); // owned by the rule panel
        ruleGroups[static_cast<std::size_t>(i)] = group;
        group->setGeometry(0, 32 * i, 190, 32);
        group->SetCaption(QStringLiteral("生物数 ") + QString::number(i));
        group->SetColumns(3);
        group->AddItem(QStringLiteral("生"));
        group->AddItem(QStringLiteral("維持"));
        group->AddItem(QStringLiteral("死"));
        group->setEnabled(true);
        group->OnClick = [this, i](int code) { RuleClicked(i, code); };
    }
    // The selectors come between the auto-run button and the step button.
    QWidget* previous = CtrButton;
    for (TRadioGroup* group : ruleGroups) {
        for (int item = 0; item < 3; ++item) {
            QWidget::setTabOrder(previous, group->ItemButton(item));
            previous = group->ItemButton(item);
        }
    }
    QWidget::setTabOrder(previous, NextButton);
}
