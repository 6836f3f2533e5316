// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fill_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "options/census_options.h"

namespace {

// The order of TSymmetry.
const QStringList kSymmetryNames = {QStringLiteral("なし"),
                                    QStringLiteral("C2"),
                                    QStringLiteral("C4"),
                                    QStringLiteral("D2 (縦の鏡)"),
                                    QStringLiteral("D2 (横の鏡)"),
                                    QStringLiteral("D4 (縦と横の鏡)"),
                                    QStringLiteral("D4 (二本の対角線)"),
                                    QStringLiteral("D8")};

QLineEdit* NumberField(QWidget* parent, const QString& name, const QString& text, int digits) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,%1}").arg(digits)),
                                                        field)); // owned by the field
    return field;
}

} // namespace

TFillDialog::TFillDialog(QWidget* parent, std::uint64_t proposedSeed) : QDialog(parent) {
    setWindowTitle(QStringLiteral("乱数で埋める"));
    random_ = new QRadioButton(QStringLiteral("乱数(&R)"), this);
    random_->setChecked(true);
    soup_ = new QRadioButton(QStringLiteral("スープ(&S)"), this);
    soup_->setObjectName(QStringLiteral("soup"));
    density_ = new QSpinBox(this);
    density_->setObjectName(QStringLiteral("density"));
    density_->setRange(0, 100); // 0 empties the box, as a fill of nothing
    density_->setValue(50);
    density_->setSuffix(QStringLiteral(" %"));
    symmetry_ = new QComboBox(this);
    symmetry_->setObjectName(QStringLiteral("symmetry"));
    symmetry_->addItems(kSymmetryNames);
    // 19 digits always fit the seed's 64 bits.
    seed_ = NumberField(this, QStringLiteral("seed"), QString::number(proposedSeed), 19);
    root_ = new QLineEdit(QString::fromUtf8(kDefaultSoupRoot), this);
    root_->setObjectName(QStringLiteral("root"));
    index_ = NumberField(this, QStringLiteral("index"), QStringLiteral("0"), 16);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout(this); // owned by the dialog
    form->addRow(random_);
    form->addRow(QStringLiteral("密度(&D):"), density_);
    form->addRow(QStringLiteral("対称(&Y):"), symmetry_);
    form->addRow(QStringLiteral("種(&E):"), seed_);
    form->addRow(soup_);
    form->addRow(QStringLiteral("ルート(&O):"), root_);
    form->addRow(QStringLiteral("番号(&I):"), index_);
    form->addRow(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        if (Valid()) accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(soup_, &QRadioButton::toggled, this, [this] { Follow(); });
    for (QLineEdit* field : {seed_, root_, index_}) connect(field, &QLineEdit::textChanged, this, [this] { Follow(); });
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    Follow();
}

bool TFillDialog::Valid() const {
    if (!soup_->isChecked()) return !seed_->text().isEmpty();
    bool number = false;
    const qlonglong index = index_->text().toLongLong(&number);
    return !root_->text().isEmpty() && number && index >= 0 && index <= kMostSoupIndex;
}

TFillChoice TFillDialog::Choice() const {
    TFillChoice choice;
    choice.soup = soup_->isChecked();
    choice.settings = {density_->value(), static_cast<TSymmetry>(symmetry_->currentIndex()),
                       seed_->text().toULongLong()};
    choice.root = root_->text().toStdString();
    choice.index = index_->text().toLongLong();
    return choice;
}

// Only the fields of the choice made are open, and OK only for valid settings.
void TFillDialog::Follow() {
    const bool soup = soup_->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{density_, symmetry_, seed_}) field->setEnabled(!soup);
    root_->setEnabled(soup);
    index_->setEnabled(soup);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(Valid());
}
