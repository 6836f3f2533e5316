// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

// A captioned group of radio items laid out in a number of columns. ItemIndex is
// the position of the selected item, or -1 when none is selected.
class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget* parent);

    void SetCaption(const QString& caption) { setTitle(caption); }
    QString Caption() const { return title(); }
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    void AddItem(const QString& text);
    QStringList Items() const;

    // Values outside -1..items-1 are clamped; setting runs no handler.
    void SetItemIndex(int index);
    int ItemIndex() const;

    // Runs when the user picks an item (also the one already picked), with
    // its position; never for SetItemIndex.
    std::function<void(int index)> OnClick;

    QRadioButton* ItemButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
};
