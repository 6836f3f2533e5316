// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

enum class TAlignment { taLeftJustify, taCenter };

// A borderless panel showing one line of text.
class TPanel : public QLabel {
public:
    TPanel(QWidget* parent, TAlignment alignment);

    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
    // Redraws at once instead of waiting for the next paint message; in a
    // TForm no sooner than the window's next display frame (see TForm).
    void Repaint() { repaint(); }
};
